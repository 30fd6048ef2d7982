/*
 * Keeps cutscene names and numbers in one macro list and expands it twice, into the Cutscene enum
 * and into kCutsceneNames, so the two cannot drift apart. TimelineManager uses the numbers as
 * positions in Custscens, and its content check looks up names in the table.
 */
#pragma once
// The game's cutscenes, by their place in TimelineManager's list.

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/data/bind.h"

namespace ls {

// A new cutscene goes at the end with the next number, 32; renumbering an entry would make it pick
// another timeline. Names are compared exactly, so the lower-case start of level4ThrowingWater
// counts.
#define LS_CUTSCENES(X)                     \
    X(Level1Starting, 0)                    \
    X(LevelchangeClothes, 1)                \
    X(Level1Kitchen, 2)                     \
    X(Level1Eating, 3)                      \
    X(Level2Starting, 4)                    \
    X(Level2TalkingToFriends, 5)            \
    X(Level2Library, 6)                     \
    X(Level2EnteringClass, 7)               \
    X(Level2SportsTeacher, 8)               \
    X(Level2CheeringWin, 9)                 \
    X(Level3Starting, 10)                   \
    X(Level3QuizClass, 11)                  \
    X(Level4Starting, 12)                   \
    X(level4ThrowingWater, 13)              \
    X(Level5Starting, 14)                   \
    X(Level5ChangingIntoSwimmingOutfit, 15) \
    X(level5SwimStart, 16)                  \
    X(Level6_starting, 17)                  \
    X(Level6_GoingToSchool, 18)             \
    X(Level6_submitMoneyEnd, 19)            \
    X(Level7_Starting, 20)                  \
    X(Level7_toMuseum, 21)                  \
    X(Level7_outsideMeuseum, 22)            \
    X(Level8_Starting, 23)                  \
    X(Level8_point1, 24)                    \
    X(Level8_point2, 25)                    \
    X(Level8_point3, 26)                    \
    X(Level8_point4, 27)                    \
    X(Level9_Starting, 28)                  \
    X(Level9_Hyena, 29)                     \
    X(Level9_Gorilla, 30)                   \
    X(Level9_Tigger, 31)
// The fixed 32-bit type lets a value outside 0..31 be held and reach the range checks of
// PlayFromTimelines unchanged.
enum class Cutscene : std::int32_t { LS_CUTSCENES(LS_ENUM_VALUE) };

// Every value's name, in value order, as scene files and event lists name them.
inline constexpr std::pair<std::string_view, int> kCutsceneNames[] = {LS_CUTSCENES(LS_ENUM_NAME)};

}  // namespace ls
