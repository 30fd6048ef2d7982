/*
 * Drives the video ad helper from its precheck at start to the result of a shown ad, judging it by
 * log lines, stored preferences, callbacks and SDK state. The first tests start a helper component
 * and watch it initialise the network under different settings. The later ones use `ReadyWorld`,
 * which initialises the network directly and creates no helper, because showing ads goes through
 * static operations. Those operations share one pending set of callbacks, so the order of `ShowAd`
 * calls matters. Time moves only when a test steps frames.
 */
#include "ads/vexa_ads_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using sdk::ShowResult;
using test::AdsWorld;

const char* const kPrecheck = "Running precheck for Vexa Ads initialization...";

// A started helper in the world's first scene.
VexaAdsHelper& startHelper(AdsWorld& w, bool testMode = false) {
    // The test mode is set before the scene goes live and the first frame runs, because the
    // precheck reads it as the helper starts.
    VexaAdsHelper& h = w.object("Video").addComponent<VexaAdsHelper>();
    h.enableTestMode = testMode;
    w.live();
    w.frames(1);
    return h;
}

// Returns the texts of one level in the order logged, so a test can compare the whole list and
// catch extra lines as well as missing ones.
std::vector<std::string> linesFrom(LogLevel level) {
    std::vector<std::string> out;
    for (const LogEntry& e : logRecord::entries())
        if (e.level == level) out.push_back(e.text);
    return out;
}

TEST(VexaAdsHelperTest, ThePrecheckInitialisesTheNetworkAndLogsHowLongItTook) {
    // A full second replaces the quick 0.2 s so that the reported time is large enough to check.
    // After one frame only the two precheck lines exist; the third appears once initialisation is
    // done.
    AdsWorld w({{"ads.video.initSeconds", 1.0}});
    startHelper(w);
    EXPECT_EQ(linesFrom(LogLevel::Info),
              (std::vector<std::string>{
                  kPrecheck,
                  "Precheck done. Initializing Vexa Ads for game ID 1000001 with test mode "
                  "disabled..."}));
    EXPECT_EQ(w.sdks().video().gameId(), "1000001");
    EXPECT_FALSE(w.sdks().video().testMode());
    w.seconds(1.5);
    const std::vector<std::string> info = linesFrom(LogLevel::Info);
    ASSERT_EQ(info.size(), 3u);
    const std::string prefix = "Vexa Ads was initialized in ", suffix = " seconds.";
    ASSERT_EQ(info[2].rfind(prefix, 0), 0u) << info[2];
    // This makes sure there is something between prefix and suffix; without it the length computed
    // for the number below could wrap around.
    ASSERT_GT(info[2].size(), prefix.size() + suffix.size());
    ASSERT_EQ(info[2].substr(info[2].size() - suffix.size()), suffix) << info[2];
    const std::string number =
        info[2].substr(prefix.size(), info[2].size() - prefix.size() - suffix.size());
    // With one decimal the point is the second character from the end: in "1.1" it sits at index
    // 1, and the size 3 less 2 is 1.
    ASSERT_EQ(number.find('.'), number.size() - 2) << "one decimal place: " << number;
    // The first poll at or after the moment it finished, at 0.1 s steps.
    const double reported = std::stod(number);
    EXPECT_GE(reported, 1.0);
    EXPECT_LE(reported, 1.1);

    // A second helper finds it initialised.
    logRecord::clear();
    w.world().createObject("Again").addComponent<VexaAdsHelper>();
    w.frames(1);
    EXPECT_EQ(w.logged(LogLevel::Warning, "Vexa Ads is already initialized."), 1u);
}

TEST(VexaAdsHelperTest, AnEmptyGameIdStopsThePrecheckWithAnError) {
    AdsWorld w({test::setting("ids.VexaAdId", "")});
    VexaAdsHelper& h = startHelper(w);
    EXPECT_EQ(linesFrom(LogLevel::Info), std::vector<std::string>{kPrecheck});
    EXPECT_EQ(linesFrom(LogLevel::Error),
              std::vector<std::string>{"The game ID value is not set. A valid game ID is "
                                       "required to initialize Vexa Ads."});
    // The routine that would report the initialisation time must not be left running, since
    // nothing will ever finish for it to report.
    EXPECT_FALSE(h.isRoutineRunning("LogWhenVexaAdsIsInitialized"));
    // Three seconds is far beyond the quick 0.2 s initialisation, so a network that was started
    // after all would be ready by now.
    w.seconds(3.0);
    EXPECT_FALSE(VexaAdsHelper::isInitialized());
    VexaAdsHelper::ShowAd("video");
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone video is not ready."), 1u);
}

TEST(VexaAdsHelperTest, AnUnsupportedDeviceStopsThePrecheckWithAWarning) {
    AdsWorld w({{"ads.video.supported", false}});
    startHelper(w);
    EXPECT_EQ(
        linesFrom(LogLevel::Warning),
        std::vector<std::string>{"Vexa Ads is not supported on the current runtime platform."});
    // The precheck line is the only information line, which shows that the helper stopped before
    // announcing an initialisation.
    EXPECT_EQ(linesFrom(LogLevel::Info), std::vector<std::string>{kPrecheck});
}

// One combination of build kind and requested test mode, with the word expected in the log line
// and whether the warning is due.
struct TestModeCase {
    bool development;
    bool asked;
    const char* text;
    bool warned;
};
class TestModeTest : public ::testing::TestWithParam<TestModeCase> {};

TEST_P(TestModeTest, TestModeTakesEffectOnlyInADevelopmentBuild) {
    const TestModeCase c = GetParam();
    AdsWorld w({{"app.developmentBuild", c.development}});
    startHelper(w, c.asked);
    EXPECT_EQ(w.logged(LogLevel::Warning,
                       "Development Build must be enabled in Build Settings to enable test mode "
                       "for Vexa Ads."),
              c.warned ? 1u : 0u);
    EXPECT_EQ(w.logged(LogLevel::Info,
                       std::string("Precheck done. Initializing Vexa Ads for game ID 1000001 with "
                                   "test mode ") +
                           c.text + "..."),
              1u);
    // The log line and the mode handed to the SDK are checked against the same word, so they
    // cannot drift apart unnoticed.
    EXPECT_EQ(w.sdks().video().testMode(), std::string(c.text) == "enabled");
}

// All four combinations are listed. Asking for test mode in an ordinary build is the only one that
// warns, and it still initialises, with test mode disabled.
INSTANTIATE_TEST_SUITE_P(Builds, TestModeTest,
                         ::testing::Values(TestModeCase{false, true, "disabled", true},
                                           TestModeCase{true, true, "enabled", false},
                                           TestModeCase{true, false, "disabled", false},
                                           TestModeCase{false, false, "disabled", false}));

// A world whose network is ready at every placement.
struct ReadyWorld : AdsWorld {
    // Initialisation takes no time here and readiness 0.2 s, or 12 frames, so stepping 0.3 s, or
    // 18 frames, is enough. The log is cleared last so that tests count only their own lines.
    explicit ReadyWorld(test::SettingList extra = {}) : AdsWorld(withInstantInit(extra)) {
        sdks().video().initialize("1", false);
        seconds(0.3);
        logRecord::clear();
    }
    // It has to be static because it runs while the base class is still waiting to be constructed.
    // The zero is appended last, and later settings win over both the quick timings and the
    // caller's own.
    static test::SettingList withInstantInit(test::SettingList s) {
        s.push_back({"ads.video.initSeconds", 0.0});
        return s;
    }
};

TEST(VexaAdsHelperTest, AnEmptyZoneIsTheDefaultPlacementAndIsNamedSo) {
    AdsWorld w;  // not initialised: nothing is ready
    VexaAdsHelper::ShowAd("");
    EXPECT_EQ(w.logged(LogLevel::Warning,
                       "Unable to show ad. The ad placement zone default is not ready."),
              1u);
    // Reading with -1 as the default tells a missing key from a stored 0.
    EXPECT_EQ(w.prefs().getInt("POP", -1), -1);  // nothing written
    EXPECT_FALSE(VexaAdsHelper::IsReady());

    // The second world opens while the first is still alive, and from here on the static calls
    // reach the second one.
    ReadyWorld ready;
    EXPECT_TRUE(VexaAdsHelper::IsReady());
    VexaAdsHelper::ShowAd();
    ASSERT_TRUE(ready.state().adShowing());
    EXPECT_EQ(ready.state().fullscreenAds()[0].name, "default");
}

TEST(VexaAdsHelperTest, StartingAVideoSetsPopAndShowAdsEvenWhenItThenFails) {
    ReadyWorld w({test::setting("ads.video.result", "failed")});
    int failed = 0, continued = 0;
    // The callbacks come in the order finished, skipped, failed, continue. The first two fail the
    // test if they are called at all.
    VexaAdsHelper::ShowAd(
        "video", [] { FAIL() << "not finished"; }, [] { FAIL() << "not skipped"; },
        [&] { ++failed; }, [&] { ++continued; });
    // Both values are already written while the ad is still on screen, before any result is known,
    // and the checks at the end show that the failure does not undo them.
    EXPECT_EQ(w.prefs().getInt("POP", 0), 1);
    EXPECT_EQ(w.prefs().getInt("Show_Ads", 0), 1);
    EXPECT_EQ(w.logged(LogLevel::Info, "Showing ad now..."), 1u);
    EXPECT_TRUE(VexaAdsHelper::isShowing());
    // Full-screen ads last 1 s, so 1.1 s takes this one past its end and delivers the result.
    w.seconds(1.1);
    EXPECT_EQ(w.logged(LogLevel::Error, "The ad failed to be shown."), 1u);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(w.prefs().getInt("POP", 0), 1);
    EXPECT_EQ(w.prefs().getInt("Show_Ads", 0), 1);
}

TEST(VexaAdsHelperTest, EachResultLogsItsLineAndCallsItsCallbackThenOnContinue) {
    struct Case {
        const char* action;
        LogLevel level;
        const char* line;
        // The expected calls in order, one letter per callback: "SC" means the skip callback ran
        // first and the continue callback after it.
        const char* calls;
    };
    for (const Case& c :
         {Case{"finish", LogLevel::Info, "The ad was successfully shown.", "FC"},
          Case{"skip", LogLevel::Warning, "The ad was skipped before reaching the end.", "SC"},
          Case{"fail", LogLevel::Error, "The ad failed to be shown.", "XC"}}) {
        // A fresh world for each case keeps log counts, callbacks and the shown ad from leaking
        // into the next.
        ReadyWorld w;
        std::string calls;
        VexaAdsHelper::ShowAd(
            "video", [&] { calls += 'F'; }, [&] { calls += 'S'; }, [&] { calls += 'X'; },
            [&] { calls += 'C'; });
        sdk::AdAction action;
        ASSERT_TRUE(sdk::parseAdAction(c.action, action));
        EXPECT_EQ(w.state().act(action), "");
        w.frames(1);
        EXPECT_EQ(w.logged(c.level, c.line), 1u) << c.action;
        EXPECT_EQ(calls, c.calls) << c.action;
        // Two seconds is longer than the 1 s an ad lasts, so a second result from the ad's own
        // timer would show up as extra letters.
        w.seconds(2.0);
        EXPECT_EQ(calls, c.calls) << "delivered once";
    }
}

TEST(VexaAdsHelperTest, OnlyOnContinueGivenIsCalledOnceOnASkip) {
    ReadyWorld w;
    int continued = 0;
    // The empty braces are callbacks that hold nothing. Calling an empty `std::function` throws,
    // so the helper has to pass over the missing skip callback and still reach the last one.
    VexaAdsHelper::ShowAd("video", {}, {}, {}, [&] { ++continued; });
    w.state().act(sdk::AdAction::Skip);
    w.frames(3);
    EXPECT_EQ(w.logged(LogLevel::Warning, "The ad was skipped before reaching the end."), 1u);
    EXPECT_EQ(continued, 1);
}

TEST(VexaAdsHelperTest, ALaterShowAdReplacesThePendingCallbacks) {
    ReadyWorld w;
    bool first = false;
    VexaAdsHelper::ShowAd("video", [&] { first = true; });
    // Before the first result: the placement is loading its next ad, so this one only warns,
    // yet it replaces the set all the same.
    VexaAdsHelper::ShowAd("video");
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone video is not ready."), 1u);
    w.seconds(1.1);  // the first ad finishes
    EXPECT_EQ(w.logged("The ad was successfully shown."), 1u);
    // The first ad did finish, but its callback was dropped by the second call, which brought none
    // of its own.
    EXPECT_FALSE(first);
}

TEST(VexaAdsHelperTest, ACallbackThatShowsAnotherAdRunsToItsEnd) {
    ReadyWorld w;
    // A capture too large to sit inside the callback object: replacing the stored callback
    // while it runs would free it under its feet.
    const std::string tail(256, 'x');
    std::string seen;
    // `tail` is copied into the callback and read only after the nested `ShowAd` has replaced the
    // pending set. `seen` ends up equal to it only if the running callback was kept alive until it
    // returned.
    VexaAdsHelper::ShowAd("video", [&seen, tail] {
        VexaAdsHelper::ShowAd("video");
        seen = tail;
    });
    w.seconds(1.1);
    EXPECT_EQ(seen, tail);
}

TEST(VexaAdsHelperTest, TheNetworkBannerShowsAtTheTopCentreAndHides) {
    ReadyWorld w;
    VexaAdsHelper::ShowBannerAd();
    w.seconds(0.2);
    EXPECT_TRUE(w.state().videoBanner().shown());
    EXPECT_EQ(w.state().videoBanner().placement, "Banner");
    EXPECT_EQ(w.state().videoBanner().position, sdk::VideoBannerPosition::TopCenter);
    // No frame is stepped between hiding and the check, so the banner has to go at once.
    VexaAdsHelper::Hidee();
    EXPECT_FALSE(w.state().videoBanner().shown());
}

}  // namespace
}  // namespace ls
