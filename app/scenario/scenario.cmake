# The scenario runner as libraries; app/CMakeLists.txt include()s this.
#   lifesim_scenario_script  reading scenario files (no engine needed)
#   lifesim_scenario         running scenarios: `lifesim scenario FILE...`, on the run assembly
#                            of runtime/ (lifesim_runtime), when that folder is configured
add_library(lifesim_scenario_script STATIC
    ${CMAKE_CURRENT_LIST_DIR}/words.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/condition_syntax.cpp
    ${CMAKE_CURRENT_LIST_DIR}/step_syntax.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compare.cpp)
target_link_libraries(lifesim_scenario_script PUBLIC lifesim_options lifesim_core lifesim_services
    nlohmann_json::nlohmann_json)

if(NOT TARGET lifesim_runtime)
    return()
endif()

add_library(lifesim_scenario STATIC
    ${CMAKE_CURRENT_LIST_DIR}/address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conditions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenario_command.cpp)
target_link_libraries(lifesim_scenario PUBLIC lifesim_scenario_script lifesim_runtime lifesim_app)
