#pragma once
// The bot's level strategies, one file per level of the gameplay scene. A level's file defines
// its entry: the name of the activity's root object in its prefab (scenes/levels/) and how to
// make its strategy (null: the zone walker plays it).

#include <memory>
#include <string_view>

#include "app/autoplay/level_strategy.h"

namespace ls::autoplay::levels {

struct Entry {
    std::string_view activity;
    std::unique_ptr<LevelStrategy> (*make)();
};

Entry level1();  // levels/level1_morning.cpp
Entry level2();  // levels/level2_school.cpp
Entry level3();  // levels/level3_quiz.cpp
Entry level4();  // levels/level4_garden.cpp
Entry level5();  // levels/level5_pool.cpp
Entry level6();  // levels/level6_chase.cpp
Entry level7();  // levels/level7_museum.cpp
Entry level8();  // levels/level8_training.cpp
Entry level9();  // levels/level9_zoo.cpp

}  // namespace ls::autoplay::levels
