/*
 * Gives typed access to a fixed set of preferences held by services().prefs. Each getter and
 * setter pair names its own key, and the four helpers below are the one place that touches the
 * store, so services must be installed before an accessor runs. A key is spelled out twice, in the
 * getter and in the setter; change both together, or writes land where the getter never looks.
 */
#include "saves/player_prefs_manager.h"

#include <cstdint>

#include "platform/services/services.h"

namespace ls {

int wrappingAdd(int a, int b) {
    // Unsigned sums are taken modulo 2^32, where a signed overflow would be undefined. 2147483647
    // + 1 comes back as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

namespace {

int readInt(const char* key, int fallback) {
    return services().prefs.getInt(key, fallback);
}
void writeInt(const char* key, int value) {
    services().prefs.setInt(key, value);
}
std::string readText(const char* key) {
    return services().prefs.getText(key, "");
}
void writeText(const char* key, const std::string& value) {
    services().prefs.setText(key, value);
}

}  // namespace

int PlayerPrefsManager::ActivityPref() {
    return readInt("Activity", 0);
}
void PlayerPrefsManager::setActivityPref(int value) {
    writeInt("Activity", value);
}
int PlayerPrefsManager::UnlockedActivityPref() {
    return readInt("UnlockedLevel", 0);
}
void PlayerPrefsManager::setUnlockedActivityPref(int value) {
    writeInt("UnlockedLevel", value);
}
std::string PlayerPrefsManager::EnvPref() {
    return readText("CurrentEnv");
}
void PlayerPrefsManager::setEnvPref(const std::string& value) {
    writeText("CurrentEnv", value);
}
std::string PlayerPrefsManager::ModePref() {
    return readText("ModePref");
}
void PlayerPrefsManager::setModePref(const std::string& value) {
    writeText("ModePref", value);
}
int PlayerPrefsManager::BeardsCalculation() {
    return readInt("Beards", 0);
}
void PlayerPrefsManager::setBeardsCalculation(int value) {
    writeInt("Beards", value);
}
int PlayerPrefsManager::CashPref() {
    // The fallback is returned, not stored. SaveManager::setCash counts from 0 instead, so adding
    // 50 to an absent key makes this read 50, not 1050.
    return readInt("Cash", 1000);
}
void PlayerPrefsManager::setCashPref(int value) {
    writeInt("Cash", value);
}
int PlayerPrefsManager::SoundPref() {
    return readInt("soundpref", 0);
}
void PlayerPrefsManager::setSoundPref(int value) {
    writeInt("soundpref", value);
}
int PlayerPrefsManager::CarStatus() {
    return readInt("status", 0);
}
void PlayerPrefsManager::setCarStatus(int value) {
    writeInt("status", value);
}
int PlayerPrefsManager::ManPref() {
    return readInt("ManDress", 0);
}
void PlayerPrefsManager::setManPref(int value) {
    writeInt("ManDress", value);
}

}  // namespace ls
