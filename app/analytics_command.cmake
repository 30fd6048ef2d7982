# The `lifesim analytics` command as a library; app/CMakeLists.txt include()s this file after the
# `lifesim` executable is defined.
add_library(lifesim_analytics_command STATIC ${CMAKE_CURRENT_LIST_DIR}/analytics_command.cpp)
target_link_libraries(lifesim_analytics_command PUBLIC lifesim_options lifesim_sdk
    lifesim_services CLI11::CLI11)
