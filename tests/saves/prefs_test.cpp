// The preference accessors: defaults before the first write, write-through between the two
// accessors, SaveManager's adding Cash setter and its 32-bit wrap-around.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "saves/player_prefs_manager.h"
#include "saves/save_manager.h"

namespace ls {
namespace {

// Each test builds this fixture anew, so balances never leak between tests. Member order matters:
// the scope needs the bundle already built, and the static PlayerPrefsManager calls reach that
// bundle's prefs while the scope lives. Destruction runs in reverse, so the world goes before the
// services.
class PrefsTest : public ::testing::Test {
protected:
    Services bundle{"", Settings(), PrefsStore::openInMemory(), Device(DeviceConfig{}), Random(1)};
    ServicesScope scope{bundle};
    World world;
    SaveManager& save = world.createObject("Managers").addComponent<SaveManager>();
};

TEST_F(PrefsTest, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 0);
    EXPECT_EQ(PlayerPrefsManager::UnlockedActivityPref(), 0);
    EXPECT_EQ(PlayerPrefsManager::SoundPref(), 0);
    EXPECT_EQ(PlayerPrefsManager::ModePref(), "");
    EXPECT_EQ(PlayerPrefsManager::EnvPref(), "");
    // The two cash getters differ for an absent balance.
    EXPECT_EQ(PlayerPrefsManager::CashPref(), 1000);
    EXPECT_EQ(save.Cash(), 0);
    EXPECT_FALSE(bundle.prefs.hasKey("Cash"));  // reading writes nothing
}

TEST_F(PrefsTest, SettingCashAddsToTheBalance) {
    // Adding to an absent balance starts from 0, not from the 1000 that CashPref reports, so the
    // store holds 300 rather than 1300.
    save.setCash(300);
    EXPECT_EQ(bundle.prefs.getInt("Cash", -1), 300);
    save.setCash(300);
    EXPECT_EQ(save.Cash(), 600);
    save.setCash(-100);
    EXPECT_EQ(save.Cash(), 500);
    EXPECT_EQ(PlayerPrefsManager::CashPref(), 500);  // once stored, both getters agree
}

TEST_F(PrefsTest, CompletionPaymentOnAStoredBalanceIsSeenByBothAccessors) {
    PlayerPrefsManager::setCashPref(1000);
    // setCashPref replaces the balance, so a payment has to read the old value and add to it: 1000
    // + 1000 = 2000.
    PlayerPrefsManager::setCashPref(PlayerPrefsManager::CashPref() + 1000);
    EXPECT_EQ(save.Cash(), 2000);
    PlayerPrefsManager::setActivityPref(5);
    EXPECT_EQ(save.Activity(), 5);
    // Unlike setCash, this setter overwrites: 5 becomes 2, not 7.
    save.setActivity(2);
    EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 2);
}

TEST_F(PrefsTest, CashSumsWrapAroundAt32Bits) {
    struct Case {
        int stored, added, expected;
    };
    const Case cases[] = {
        {INT_MAX, 1, INT_MIN},
        {INT_MAX, 1000, INT_MIN + 999},
        {INT_MIN, -1, INT_MAX},
        {-5, 10, 5},
    };
    for (const Case& c : cases) {
        // Written straight to the store because setCash would add to the result left by the
        // previous row.
        bundle.prefs.setInt("Cash", c.stored);
        save.setCash(c.added);
        EXPECT_EQ(save.Cash(), c.expected) << c.stored << " + " << c.added;
    }
    // The true sum is 2^32 - 2, which wraps to -2 in 32 bits.
    EXPECT_EQ(wrappingAdd(INT_MAX, INT_MAX), -2);
}

TEST_F(PrefsTest, EveryKeyKeepsItsNameAndType) {
    PlayerPrefsManager::setUnlockedActivityPref(3);
    PlayerPrefsManager::setEnvPref("night");
    PlayerPrefsManager::setModePref("WeddingLife");
    PlayerPrefsManager::setBeardsCalculation(4);
    PlayerPrefsManager::setSoundPref(2);
    PlayerPrefsManager::setCarStatus(5);
    PlayerPrefsManager::setManPref(6);
    // Reading the raw store catches a renamed key that a matching getter would hide. The fallbacks
    // -1 and "?" differ from every value written above, so a missing key fails.
    EXPECT_EQ(bundle.prefs.getInt("UnlockedLevel", -1), 3);
    EXPECT_EQ(bundle.prefs.getText("CurrentEnv", "?"), "night");
    EXPECT_EQ(bundle.prefs.getText("ModePref", "?"), "WeddingLife");
    EXPECT_EQ(bundle.prefs.getInt("Beards", -1), 4);
    EXPECT_EQ(bundle.prefs.getInt("soundpref", -1), 2);
    EXPECT_EQ(bundle.prefs.getInt("status", -1), 5);
    EXPECT_EQ(bundle.prefs.getInt("ManDress", -1), 6);
}

TEST_F(PrefsTest, TheFirstLiveSaveManagerIsTheInstanceUntilItIsGone) {
    EXPECT_EQ(SaveManager::Instance().get(), &save);
    SaveManager& second = world.createObject("Second").addComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance().get(), &save);  // a second one in the same scene stays unused
    // The reference `save` must not be used after this. `second` is still alive but is not
    // promoted, so the instance is empty until another SaveManager is added.
    world.destroy(save.gameObject());
    EXPECT_FALSE(SaveManager::Instance());
    SaveManager& next = world.createObject("NextScene").addComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance().get(), &next);
    EXPECT_NE(&second, &next);
}

}  // namespace
}  // namespace ls
