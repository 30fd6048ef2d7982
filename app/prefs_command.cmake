# The `lifesim prefs` command as a library; app/CMakeLists.txt include()s this file.
add_library(lifesim_prefs_command STATIC ${CMAKE_CURRENT_LIST_DIR}/prefs_command.cpp)
target_link_libraries(lifesim_prefs_command PUBLIC lifesim_options lifesim_prefs)
