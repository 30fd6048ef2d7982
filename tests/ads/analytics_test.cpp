/*
 * Checks how the static `Analytics::instance` follows logger components through their start, a
 * scene change, a replacement and the end of a whole world. Components are built in an offline
 * scene, made live and started by stepping a frame, after which events logged through the instance
 * are read back from the SDK state. The instance is static and outlives a test's world, so tests
 * that need it empty reset it or check it first.
 */
#include "ads/analytics.h"

#include <gtest/gtest.h>

#include "platform/sdk/analytics_record.h"
#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using test::AdsWorld;

TEST(AnalyticsTest, TheLoggerStaysUsableAfterItsSceneIsGone) {
    AdsWorld w;
    w.object("Analytics").addComponent<Analytics>();
    w.live();
    w.frames(1);
    ASSERT_TRUE(Analytics::instance);
    Analytics::instance->Firbase("MainMenu");
    w.loadEmptyScene("GamePlayScene 1");
    w.frames(2);
    ASSERT_TRUE(Analytics::instance);
    Analytics::instance->Firbase("GamePlay0");
    EXPECT_EQ(w.state().events(), (std::vector<std::string>{"MainMenu", "GamePlay0"}));
    // Flushing comes before the read because the record is read back from the file, not from the
    // SDK's memory.
    EXPECT_TRUE(w.sdks().analytics().flush());
    std::vector<std::string> recorded;
    for (const auto& e : sdk::readAnalyticsRecord(w.sdks().analytics().file()).events)
        recorded.push_back(e.name);
    EXPECT_EQ(recorded, (std::vector<std::string>{"MainMenu", "GamePlay0"}));
}

TEST(AnalyticsTest, StartingRunsTheDependencyCheckAndItsContinuationFetchesTheApp) {
    AdsWorld w;
    w.object("Analytics").addComponent<Analytics>();
    w.live();
    // Clearing the instance after the scene is live shows that the first frame sets it, not the
    // creation of the component.
    Analytics::instance.reset();
    EXPECT_FALSE(Analytics::instance);
    w.frames(1);
    EXPECT_TRUE(Analytics::instance);
    // The continuation runs in the background; it is done once the SDK has made its app.
    for (int i = 0; i < 500 && !w.sdks().analytics().hasDefaultInstance(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(w.sdks().analytics().hasDefaultInstance());
}

// Both loggers start in the same frame, A before B, so B's start overwrites the instance A has
// set.
TEST(AnalyticsTest, TheLastStartedLoggerIsTheInstance) {
    AdsWorld w;
    Analytics& first = w.object("A").addComponent<Analytics>();
    Analytics& second = w.object("B").addComponent<Analytics>();
    w.live();
    w.frames(1);
    EXPECT_FALSE(first.isInstance());
    EXPECT_TRUE(second.isInstance());
    first.Firbase("ViaTheComponent");  // the operation works on either
    EXPECT_EQ(w.state().countEvent("ViaTheComponent"), 1u);
}

TEST(AnalyticsTest, WithoutALoggerNothingIsLoggedAndReachingThroughItThrows) {
    AdsWorld w;
    Analytics::instance.reset();
    MainMenu& menu = w.object("Menu").addComponent<MainMenu>();
    w.live();
    menu.ShowAnalytics();
    EXPECT_TRUE(w.state().events().empty());
    // Testing an empty instance is harmless, but going through it with the arrow throws, so
    // callers have to test it first.
    EXPECT_THROW(Analytics::instance->Firbase("x"), MissingReferenceError);

    w.world().createObject("Analytics").addComponent<Analytics>();
    w.frames(1);
    menu.ShowAnalytics();
    EXPECT_EQ(w.state().events(), std::vector<std::string>{"MainMenu"});
}

// The inner block destroys the first world without resetting the instance, so the instance has to
// notice by itself that its component is gone.
TEST(AnalyticsTest, ALoggerFromAnEarlierRunReadsAsEmpty) {
    {
        AdsWorld earlier;
        earlier.object("Analytics").addComponent<Analytics>();
        earlier.live();
        earlier.frames(1);
        ASSERT_TRUE(Analytics::instance);
    }
    AdsWorld w;
    EXPECT_FALSE(Analytics::instance);
    MainMenu& menu = w.object("Menu").addComponent<MainMenu>();
    w.live();
    menu.ShowAnalytics();
    EXPECT_TRUE(w.state().events().empty());
}

}  // namespace
}  // namespace ls
