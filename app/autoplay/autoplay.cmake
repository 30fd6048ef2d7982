# `lifesim autoplay` as a library; app/CMakeLists.txt include()s this after the scenario runner,
# whose headless runtime and `walk` steering the bot drives the game with. It plays through the
# game's own classes (level controller, activities, trigger zones), so it needs those folders.
if(NOT TARGET lifesim_scenario OR NOT TARGET lifesim_flow OR NOT TARGET lifesim_activities
   OR NOT TARGET lifesim_minigames OR NOT TARGET lifesim_desktop)
    return()
endif()
add_library(lifesim_autoplay STATIC
    ${CMAKE_CURRENT_LIST_DIR}/autoplay_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fingers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_strategy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zone_walker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/random_play.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report.cpp)
file(GLOB autoplay_levels CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/levels/*.cpp)
target_sources(lifesim_autoplay PRIVATE ${autoplay_levels})
target_link_libraries(lifesim_autoplay PUBLIC lifesim_options lifesim_scenario lifesim_runtime
    lifesim_flow lifesim_activities lifesim_minigames lifesim_ui lifesim_physics CLI11::CLI11)
# The random player's fingers go through the window's pointer routing and its back key.
target_link_libraries(lifesim_autoplay PUBLIC lifesim_desktop)
