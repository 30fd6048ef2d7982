/*
 * Drives the ad and analytics SDKs through a stepped World and checks what SdkState and the probes
 * report about them. A test adds an SdkSystem configured by quick(), which makes the SDKs
 * reachable through sdks(), then creates and loads ads and calls frames() until the loads have had
 * time to finish. Requests take effect at once or on a later step, so the number of frames run
 * before an assertion is part of what it checks. The installed SDKs are shared state that a nested
 * world replaces and then gives back.
 */
#include "platform/sdk/sdk_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.h"
#include "platform/sdk/analytics_record.h"
#include "platform/services/settings.h"
#include "tests/support/temp_dir.h"

namespace ls::sdk {
namespace {

// One world step moves the SDK clocks by 1/60 second, so a time of 0.1 takes about 6 frames and
// the tests step 7 to leave room for rounding. The full-screen time of 1.0 is about 60 frames,
// longer than these tests run with an ad up, so an ad ends there because a test ended it. The set
// calls return an error text, so comparing with an empty string catches a misspelt key.
SdkConfig quick() {
    Settings settings;
    EXPECT_EQ(settings.set("ads.banner.loadSeconds", 0.1), "");
    EXPECT_EQ(settings.set("ads.interstitial.loadSeconds", 0.1), "");
    EXPECT_EQ(settings.set("ads.video.initSeconds", 0.1), "");
    EXPECT_EQ(settings.set("ads.video.readySeconds", 0.1), "");
    EXPECT_EQ(settings.set("ads.fullscreenSeconds", 1.0), "");
    return SdkConfig::fromSettings(settings, 1, {}, /*headless=*/false);
}

void frames(World& world, int n) {
    for (int i = 0; i < n; ++i) world.step();
}

// Six steps of 1/60 second must give clocks of 0.1; a system driven twice a frame would show 0.2.
TEST(SdkStateTest, TheSystemInstallsItsSdksAndDrivesThemOnceAFrame) {
    EXPECT_FALSE(hasSdks());
    EXPECT_EQ(currentSdkRun(), 0u);
    {
        World world;
        SdkSystem& system = world.addSystem<SdkSystem>(quick());
        EXPECT_EQ(&sdks(), &system.sdks());
        const std::uint64_t run = currentSdkRun();
        EXPECT_GT(run, 0u);
        frames(world, 6);
        EXPECT_NEAR(sdks().display().clock(), 0.1, 1e-6);
        EXPECT_NEAR(sdks().video().clock(), 0.1, 1e-6);
        {
            // The second world is destroyed at the end of this block, which must reinstate the
            // first world's run number rather than clear it.
            World second;
            second.addSystem<SdkSystem>(quick());
            EXPECT_GT(currentSdkRun(), run);
        }
        EXPECT_EQ(currentSdkRun(), run);  // put back
    }
    EXPECT_FALSE(hasSdks());
    EXPECT_THROW(sdks(), std::logic_error);
}

// The words are case-sensitive: BR is an area, while tl in lower case is refused.
TEST(SdkStateTest, BannerAreasAndAdActionsParseFromScenarioWords) {
    BannerArea area;
    EXPECT_TRUE(parseBannerArea("PANEL", area));
    EXPECT_EQ(area, BannerArea::Panel);
    EXPECT_TRUE(parseBannerArea("BR", area));
    EXPECT_EQ(area, BannerArea::BottomRight);
    EXPECT_FALSE(parseBannerArea("tl", area));
    AdAction action;
    EXPECT_TRUE(parseAdAction("skip", action));
    EXPECT_EQ(action, AdAction::Skip);
    EXPECT_FALSE(parseAdAction("dismiss", action));
}

TEST(SdkStateTest, ShownBannersAreReportedByArea) {
    World world;
    world.addSystem<SdkSystem>(quick());
    SdkState state(sdks());
    BannerHandle tl = sdks().display().createBanner("u", kStandardBanner, AdPosition::TopLeft);
    // This banner is placed by coordinates instead of an AdPosition, and it is such a placement
    // that must be reported as the panel area.
    BannerHandle panel = sdks().display().createBanner("u", kMediumRectangle, 5, 55);
    tl->loadAd({});
    panel->loadAd({});
    // A banner that is still loading does not count as shown.
    EXPECT_FALSE(state.bannerShown(BannerArea::TopLeft));
    frames(world, 7);
    EXPECT_TRUE(state.bannerShown(BannerArea::TopLeft));
    EXPECT_TRUE(state.bannerShown(BannerArea::Panel));
    EXPECT_FALSE(state.bannerShown(BannerArea::TopRight));
    // Hiding is visible in the state at once, with no frame in between.
    tl->hide();
    EXPECT_FALSE(state.bannerShown(BannerArea::TopLeft));
}

// Two ads are stacked, the interstitial below and the video above, so that each action can be seen
// to reach the top one.
TEST(SdkStateTest, ActionsApplyToTheTopAdAndItsOutcomeArrivesNextFrame) {
    World world;
    world.addSystem<SdkSystem>(quick());
    SdkState state(sdks());
    EXPECT_EQ(state.act(AdAction::Close), "no full-screen ad is showing");

    InterstitialHandle inter = sdks().display().createInterstitial("i");
    bool closed = false;
    inter->subscribe(InterstitialEvent::Closed, nullptr,
                     [&](const InterstitialAd&, const AdEventArgs&) { closed = true; });
    inter->loadAd({});
    sdks().video().initialize("1", false);
    // The video needs 0.1 to initialise and then 0.1 to become ready, about 12 frames in a row; 14
    // cover both, and the interstitial's single 0.1 as well.
    frames(world, 14);
    inter->show();
    frames(world, 1);
    std::vector<ShowResult> results;
    sdks().video().show("video", {[&](ShowResult r) { results.push_back(r); }});
    ASSERT_EQ(state.fullscreenAds().size(), 2u);
    // The list runs from bottom to top, so the ad shown last is at the back and is the one that
    // act addresses.
    EXPECT_EQ(state.fullscreenAds().back().kind, FullscreenKind::Video);

    EXPECT_EQ(state.act(AdAction::Close), "");  // early: the video is skipped
    EXPECT_TRUE(results.empty());
    frames(world, 1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});

    // The video has gone, so the interstitial is on top again. A refused action returns a message
    // and leaves the ad showing.
    EXPECT_NE(state.act(AdAction::Finish), "");  // an interstitial only closes
    EXPECT_TRUE(state.adShowing());
    EXPECT_EQ(state.act(AdAction::Close), "");
    EXPECT_FALSE(state.adShowing());
    frames(world, 1);
    EXPECT_TRUE(closed);
}

// The names given to loggedInOrder may have other events between them. MainMenu, Levelfailed0 and
// GamePlay0 match the first, fourth and fifth events, because the earlier GamePlay0 does not use
// up the later one. The reversed pair fails, since ActivityFailed0 was logged just before
// Levelfailed0.
TEST(SdkStateTest, EventsAreCountedAndMatchedInOrder) {
    World world;
    world.addSystem<SdkSystem>(quick());
    SdkState state(sdks());
    for (const char* name :
         {"MainMenu", "GamePlay0", "ActivityFailed0", "Levelfailed0", "GamePlay0"})
        sdks().analytics().logEvent(name);
    EXPECT_EQ(state.countEvent("GamePlay0"), 2u);
    EXPECT_EQ(state.countEvent("GamePlay1"), 0u);
    EXPECT_TRUE(state.loggedInOrder({"MainMenu", "Levelfailed0", "GamePlay0"}));
    EXPECT_FALSE(state.loggedInOrder({"Levelfailed0", "ActivityFailed0"}));
}

// The Loaded callback runs on the display SDK's worker thread, so logEvent is called there and not
// on the thread that steps the world. The quotes in the name check that it survives being written
// to the file and read back.
TEST(SdkStateTest, EventsLoggedFromTheAdSdksThreadReachTheRecordIntact) {
    test::TempDir dir;
    {
        World world;
        SdkConfig config = quick();
        config.dataDir = dir.path();
        world.addSystem<SdkSystem>(config);
        AnalyticsSdk& analytics = sdks().analytics();
        InterstitialHandle inter = sdks().display().createInterstitial("i");
        std::thread::id from;
        inter->subscribe(InterstitialEvent::Loaded, nullptr,
                         [&](const InterstitialAd&, const AdEventArgs&) {
                             from = std::this_thread::get_id();
                             analytics.logEvent("Loaded 'on' the \"worker\"");
                         });
        inter->loadAd({});
        frames(world, 7);
        EXPECT_EQ(from, sdks().display().workerThread());
        // The flush must succeed, and the world is gone after this block, before the file is read.
        EXPECT_TRUE(analytics.flush());
    }
    const AnalyticsRecord record = readAnalyticsRecord(dir / AnalyticsSdk::kFileName);
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.events[0].name, "Loaded 'on' the \"worker\"");
}

// The shape of the runtime's probes, as the runner asks them.
struct Probes {
    // fillProbes has to be a template to accept a type that exists just in this test, so it
    // depends on the names and signatures of these members.
    std::function<std::vector<std::string>()> loggedEvents;
    std::function<bool(std::string_view)> bannerShown;
    std::function<bool()> adShowing;
    std::function<std::string(std::string_view)> actOnAd;
};

// A word that is not an area simply answers false, while an unknown action returns a message
// listing the valid ones.
TEST(SdkStateTest, ProbesAnswerInTheScenarioWords) {
    World world;
    world.addSystem<SdkSystem>(quick());
    Probes probes;
    fillProbes(sdks(), probes);
    BannerHandle br = sdks().display().createBanner("u", kStandardBanner, AdPosition::BottomRight);
    br->loadAd({});
    frames(world, 7);
    EXPECT_TRUE(probes.bannerShown("BR"));
    EXPECT_FALSE(probes.bannerShown("PANEL"));
    EXPECT_FALSE(probes.bannerShown("bottom"));
    EXPECT_FALSE(probes.adShowing());
    EXPECT_EQ(probes.actOnAd("close"), "no full-screen ad is showing");
    EXPECT_EQ(probes.actOnAd("dismiss"),
              "unknown ad action \"dismiss\" (close, finish, skip, fail)");
    sdks().analytics().logEvent("MainMenu");
    EXPECT_EQ(probes.loggedEvents(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace ls::sdk
