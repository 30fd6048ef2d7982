/*
 * Supplies a table that pairs each cutscene name with its number, in ascending order from 0 to 31.
 * The pairs repeat those of LS_CUTSCENES in the header, so a change to either list has to be made
 * in both.
 */
#include "activities/cutscene.h"

namespace ls {

const std::vector<std::pair<std::string, int>>& cutsceneNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost no copying.
    static const std::vector<std::pair<std::string, int>> names = {
        {"Level1Starting", 0},         {"LevelchangeClothes", 1},
        {"Level1Kitchen", 2},          {"Level1Eating", 3},
        {"Level2Starting", 4},         {"Level2TalkingToFriends", 5},
        {"Level2Library", 6},          {"Level2EnteringClass", 7},
        {"Level2SportsTeacher", 8},    {"Level2CheeringWin", 9},
        {"Level3Starting", 10},        {"Level3QuizClass", 11},
        {"Level4Starting", 12},        {"level4ThrowingWater", 13},
        {"Level5Starting", 14},        {"Level5ChangingIntoSwimmingOutfit", 15},
        {"level5SwimStart", 16},       {"Level6_starting", 17},
        {"Level6_GoingToSchool", 18},  {"Level6_submitMoneyEnd", 19},
        {"Level7_Starting", 20},       {"Level7_toMuseum", 21},
        {"Level7_outsideMeuseum", 22}, {"Level8_Starting", 23},
        {"Level8_point1", 24},         {"Level8_point2", 25},
        {"Level8_point3", 26},         {"Level8_point4", 27},
        {"Level9_Starting", 28},       {"Level9_Hyena", 29},
        {"Level9_Gorilla", 30},        {"Level9_Tigger", 31},
    };
    return names;
}

}  // namespace ls
