#pragma once
// The game's preference keys, their types and the values a read returns before the first write.
// Every read and write goes straight to the store: nothing is cached, so a value written here is
// seen at once by every other accessor of the same key.

#include <string>

namespace ls {

// 32-bit signed addition that wraps around instead of overflowing (sums of stored integers).
int wrappingAdd(int a, int b);

class PlayerPrefsManager {
public:
    PlayerPrefsManager() = delete;

    // "Activity": the stored activity index (0 when absent).
    static int ActivityPref();
    static void setActivityPref(int value);
    // "UnlockedLevel": the highest activity reached (0 when absent).
    static int UnlockedActivityPref();
    static void setUnlockedActivityPref(int value);
    // "CurrentEnv" (empty when absent).
    static std::string EnvPref();
    static void setEnvPref(const std::string& value);
    // "ModePref": the chosen story mode (empty when absent).
    static std::string ModePref();
    static void setModePref(const std::string& value);
    // "Beards" (0 when absent).
    static int BeardsCalculation();
    static void setBeardsCalculation(int value);
    // "Cash": the balance; 1000 when absent (SaveManager reads 0 instead).
    static int CashPref();
    static void setCashPref(int value);
    // "soundpref": 0 music on, 1 off; other values leave the music as it is (0 when absent).
    static int SoundPref();
    static void setSoundPref(int value);
    // "status" (0 when absent).
    static int CarStatus();
    static void setCarStatus(int value);
    // "ManDress" (0 when absent).
    static int ManPref();
    static void setManPref(int value);
};

}  // namespace ls
