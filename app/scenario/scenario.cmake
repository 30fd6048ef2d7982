# The scenario runner and the headless runtime as libraries; app/CMakeLists.txt include()s this.
#   lifesim_scenario_script  reading scenario files (no engine needed)
#   lifesim_runtime          the headless run assembly (app/runtime.cpp)
#   lifesim_scenario         running scenarios: `lifesim scenario FILE...`
add_library(lifesim_scenario_script STATIC
    ${CMAKE_CURRENT_LIST_DIR}/words.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compare.cpp)
target_link_libraries(lifesim_scenario_script PUBLIC lifesim_options lifesim_core lifesim_services
    nlohmann_json::nlohmann_json)
