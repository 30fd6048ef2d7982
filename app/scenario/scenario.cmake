# The scenario runner and the headless runtime as libraries; app/CMakeLists.txt include()s this.
#   lifesim_scenario_script  reading scenario files (no engine needed)
#   lifesim_runtime          the headless run assembly (app/runtime.cpp); needs the app's
#                            registry set-up (registerAll) and content root from lifesim_app
#   lifesim_scenario         running scenarios: `lifesim scenario FILE...`
add_library(lifesim_scenario_script STATIC
    ${CMAKE_CURRENT_LIST_DIR}/words.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compare.cpp)
target_link_libraries(lifesim_scenario_script PUBLIC lifesim_options lifesim_core lifesim_services
    nlohmann_json::nlohmann_json)

add_library(lifesim_runtime STATIC ${CMAKE_CURRENT_LIST_DIR}/../runtime.cpp)
target_link_libraries(lifesim_runtime PUBLIC lifesim_options lifesim_core lifesim_services
    lifesim_data lifesim_ui lifesim_media lifesim_physics lifesim_sdk)

add_library(lifesim_scenario STATIC
    ${CMAKE_CURRENT_LIST_DIR}/address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conditions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenario_command.cpp)
target_link_libraries(lifesim_scenario PUBLIC lifesim_scenario_script lifesim_runtime)
