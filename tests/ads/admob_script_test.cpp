/*
 * Checks the ad manager's life cycle and its static slots by stepping the simulated SDK and
 * reading back its state and the log. A started manager requests an interstitial; showing a loaded
 * one requests the next, and when none is loaded a video is asked for instead. The waits are
 * measured against the load time, which 0.6 seconds covers, and against how long an ad stays on
 * screen. A banner slot holds only the newest view, while the SDK still lists the older ones, and
 * the corner helpers share the "PAK" preference.
 */
#include "ads/admob_script.h"

#include <gtest/gtest.h>

#include "ads/ad_buttons.h"
#include "ads/adds.h"
#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using sdk::AdPosition;
using sdk::BannerSnapshot;
using test::AdsWorld;

// Keeps the order of banners(), in which older views come first, so index 0 is the first view made
// at a position and the last one is the view its slot holds.
std::vector<BannerSnapshot> at(AdsWorld& w, AdPosition position) {
    std::vector<BannerSnapshot> out;
    for (const BannerSnapshot& b : w.state().banners())
        if (b.position == position) out.push_back(b);
    return out;
}

// A live manager in the world's first scene, started.
AdmobScript& startManager(AdsWorld& w) {
    AdmobScript& m = w.object("Ads").addComponent<AdmobScript>();
    w.live();
    // live() only creates the component. This first frame starts it, which requests the
    // interstitial and writes "PAK" as 0.
    w.frames(1);
    return m;
}

TEST(AdmobScriptTest, TheFirstManagerWinsAndLaterOnesDestroyThemselvesUnstarted) {
    AdsWorld w;
    AdmobScript& first = startManager(w);
    EXPECT_EQ(AdmobScript::instance.get(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &w.world().keptScene());
    const sdk::InterstitialHandle requested = AdmobScript::interstitial;
    ASSERT_TRUE(requested);
    EXPECT_EQ(w.prefs().getInt("PAK", -1), 0);

    // A start writes 0 here, as just checked, so the 1 is a marker: it survives only if the second
    // manager never starts.
    w.prefs().setInt("PAK", 1);
    GameObject& second = w.object("Ads again");
    second.addComponent<AdmobScript>();
    w.live();
    // Already destroyed when live() returns, before a frame could start it.
    EXPECT_TRUE(second.isDestroyed());
    w.frames(2);
    EXPECT_EQ(AdmobScript::instance.get(), &first);
    EXPECT_EQ(AdmobScript::interstitial, requested);  // no second request
    EXPECT_EQ(w.prefs().getInt("PAK", 0), 1);         // and "PAK" left alone
}

TEST(AdmobScriptTest, ALoadedInterstitialIsShownAndTheNextRequestedBeforeShowReturns) {
    AdsWorld w;
    AdmobScript& m = startManager(w);
    w.seconds(0.6);
    EXPECT_EQ(w.logged(LogLevel::Info, "AdmobScript- OnAdLoaded() was fired "), 1u);
    // Keep the handle before showing: by the time showInterstitial() returns, the static slot
    // holds the next request, which has not loaded yet.
    const sdk::InterstitialHandle shown = AdmobScript::interstitial;
    ASSERT_TRUE(shown->isLoaded());

    m.showInterstitial();
    ASSERT_NE(AdmobScript::interstitial, shown);
    EXPECT_FALSE(AdmobScript::interstitial->isLoaded());
    EXPECT_TRUE(w.state().adShowing());
    EXPECT_EQ(w.logged("Showing ad now..."), 0u);  // no video

    w.frames(1);
    EXPECT_EQ(w.logged("AdmobScript- OnAdOpening() was fired "), 1u);
    w.seconds(0.6);  // the new one loads while the first is on screen: its handlers are on
    EXPECT_EQ(w.logged("AdmobScript- OnAdLoaded() was fired "), 2u);
    EXPECT_TRUE(AdmobScript::interstitial->isLoaded());
    // One frame, 0.6 and 0.5 seconds add up to about 1.1 since the ad was shown, just past its 1
    // second. At the previous check it was still up.
    w.seconds(0.5);  // headless: closes by itself after 1 s
    EXPECT_FALSE(w.state().adShowing());
    EXPECT_EQ(w.logged("AdmobScript- OnCloseAd() was fired "), 1u);
}

TEST(AdmobScriptTest, WithoutALoadedInterstitialAVideoTakesItsPlace) {
    AdsWorld w;
    AdmobScript& m = startManager(w);
    // The interstitial is still loading and the video network is not initialised.
    m.showInterstitial();
    EXPECT_EQ(
        w.logged(LogLevel::Warning,
                 "Unable to show ad. The ad placement zone Interstitial_Android is not ready."),
        1u);
    // Taken after the failed show, to prove that the pending request is left to finish and is not
    // replaced.
    const sdk::InterstitialHandle loading = AdmobScript::interstitial;
    w.seconds(0.6);
    EXPECT_EQ(AdmobScript::interstitial, loading);  // nothing new was requested, and it finished
    EXPECT_TRUE(loading->isLoaded());
}

TEST(AdmobScriptTest, AFailedLoadSendsEveryLaterFullScreenAdToVideo) {
    // A fill of 0 makes the interstitial load fail, and an initialisation time of 0 lets the video
    // network be ready within the wait below.
    AdsWorld w({{"ads.interstitial.fill", 0.0}, {"ads.video.initSeconds", 0.0}});
    AdmobScript& m = startManager(w);
    w.sdks().video().initialize("1", false);
    w.seconds(0.6);
    EXPECT_EQ(w.logged("AdmobScript- OnAdFailedToLoad() was fired "), 1u);
    for (int i = 0; i < 2; ++i) {
        m.showInterstitial();
        // Still 1 on the second pass, so an ad that has ended leaves this list. The log lines
        // counted after the loop cover both videos.
        ASSERT_EQ(w.state().fullscreenAds().size(), 1u);
        EXPECT_EQ(w.state().fullscreenAds()[0].kind, sdk::FullscreenKind::Video);
        EXPECT_EQ(w.state().fullscreenAds()[0].name, "Interstitial_Android");
        w.seconds(1.3);  // it ends, and the placement loads again
    }
    EXPECT_EQ(w.logged("Showing ad now..."), 2u);
    EXPECT_EQ(w.logged("AdmobScript- OnAdFailedToLoad() was fired "), 1u);  // no retry
}

TEST(AdmobScriptTest, CornerBannersShowThemselvesAndEachCreationMakesANewView) {
    AdsWorld w;
    AdmobScript::InitBannerTopLeft();
    AdmobScript::InitBannerTopRight();
    w.frames(7);
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopRight));
    ASSERT_EQ(at(w, AdPosition::TopLeft).size(), 1u);
    EXPECT_EQ(at(w, AdPosition::TopLeft)[0].adUnitId, "test-app-0000/banner-0001");
    EXPECT_EQ(at(w, AdPosition::TopRight)[0].adUnitId, "test-app-0000/banner-0002");
    EXPECT_EQ(at(w, AdPosition::TopLeft)[0].size, sdk::kStandardBanner);

    // Pause twice: two views per slot; hiding reaches only the newest.
    AdmobScript::InitBannerTopLeft();
    w.frames(7);
    AdmobScript::HideeTL();
    const std::vector<BannerSnapshot> tl = at(w, AdPosition::TopLeft);
    ASSERT_EQ(tl.size(), 2u);
    EXPECT_TRUE(tl[0].shown());
    EXPECT_FALSE(tl[1].shown());
}

TEST(AdmobScriptTest, BannerBookkeepingSharesOneFlagForAllCorners) {
    AdsWorld w;
    AdmobScript::BannerTL();  // "PAK" 0: no hide
    EXPECT_EQ(w.prefs().getInt("PAK", 0), 1);
    w.frames(7);
    // "PAK" is 1 from the first call, so this one takes the hiding path. It ends at 1 again: the
    // flag tells that some banner was placed, not which one or how many.
    AdmobScript::BannerTL();  // hides the first view, places a new one
    EXPECT_EQ(w.prefs().getInt("PAK", 0), 1);
    w.frames(7);
    std::vector<BannerSnapshot> tl = at(w, AdPosition::TopLeft);
    ASSERT_EQ(tl.size(), 2u);
    EXPECT_FALSE(tl[0].shown());
    EXPECT_TRUE(tl[1].shown());

    // The flag is shared: BannerBL hides the bottom-left slot, not the top-left banner.
    AdmobScript::InitBannerBottomLeft();
    w.frames(7);
    // The bottom-left view came from InitBannerBottomLeft(), yet it is hidden because the top-left
    // calls left "PAK" at 1. A second view then takes its slot, giving one hidden and one shown.
    AdmobScript::BannerBL();
    w.frames(7);
    tl = at(w, AdPosition::TopLeft);
    EXPECT_TRUE(tl[1].shown());
    const std::vector<BannerSnapshot> bl = at(w, AdPosition::BottomLeft);
    ASSERT_EQ(bl.size(), 2u);
    EXPECT_FALSE(bl[0].shown());
    EXPECT_TRUE(bl[1].shown());
    EXPECT_EQ(w.prefs().getInt("PAK", 0), 1);
}

TEST(AdmobScriptTest, HidingASlotThatNeverHeldABannerOnlyResetsTheFlag) {
    AdsWorld w;
    // Empties the static slot, which may hold a view from an earlier test, so that the hide below
    // really meets a slot without a banner.
    AdmobScript::bannerViewBR.reset();
    w.prefs().setInt("PAK", 1);
    AdmobScript::InitBannerTopLeft();
    w.frames(7);
    AdmobScript::HideeBR();
    EXPECT_EQ(w.prefs().getInt("PAK", 1), 0);
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_EQ(w.state().banners().size(), 1u);
}

TEST(AdmobScriptTest, SlotsFromAnEarlierRunAreInert) {
    {
        // The braces end this world, and its SDK state with it, while the static slot keeps its
        // handle to the old view.
        AdsWorld earlier;
        AdmobScript::InitBannerBottomRight();
    }
    AdsWorld w;
    ASSERT_TRUE(AdmobScript::bannerViewBR);  // the static still holds the old view
    // Hiding through the old handle must neither fail nor add anything to the new world's banner
    // list.
    AdmobScript::HideeBR();
    EXPECT_TRUE(w.state().banners().empty());
}

struct PanelCase {
    int screenHeight;
    int y;
};
class PanelBannerTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelBannerTest, ThePanelBannerSitsAtATruncatedThirteenthOfTheScreenHeight) {
    AdsWorld w({{"screen.height", GetParam().screenHeight}});
    AdmobScript::InitPannelBannerBottomLeft();
    w.frames(7);
    const std::vector<BannerSnapshot> panel = at(w, AdPosition::Custom);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].x, 5);
    EXPECT_EQ(panel[0].y, GetParam().y);
    EXPECT_EQ(panel[0].size, sdk::kMediumRectangle);
    EXPECT_EQ(panel[0].adUnitId, "test-app-0000/banner-0002");  // the bottom-left unit
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::Panel));
}

INSTANTIATE_TEST_SUITE_P(Heights, PanelBannerTest,
                         ::testing::Values(PanelCase{2340, 180}, PanelCase{1280, 98},
                                           PanelCase{12, 0}));

TEST(AdmobScriptTest, APanelsControllerHidesItsTopLeftAndPanelBannersWhenThePanelCloses) {
    AdsWorld w;
    GameObject& panel = w.object("PausePanel");
    panel.addComponent<NativeAdsController>();
    w.live();
    AdmobScript::InitBannerTopLeft();
    AdmobScript::InitBannerTopRight();
    AdmobScript::InitPannelBannerBottomLeft();
    w.frames(7);
    // No frame runs between this and the checks, so the banners are hidden within setActive()
    // itself. The top-right banner stays, as it is not one the controller hides.
    panel.setActive(false);
    EXPECT_FALSE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_FALSE(w.state().bannerShown(sdk::BannerArea::Panel));
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopRight));
}

TEST(AdmobScriptTest, TheSdkThreadNeverReachesAManagerThatIsGone) {
    AdsWorld w({{"ads.fullscreenSeconds", 2.0}});
    AdmobScript& m = startManager(w);
    w.seconds(0.6);
    m.showInterstitial();
    w.frames(1);
    // The manager goes while its interstitial is on screen and the next one is loading.
    w.world().destroy(m.gameObject());
    // Outlasts both the 2 seconds the ad is on screen and the load of the next one, so both events
    // have come due by the time the log is counted.
    w.seconds(2.5);
    EXPECT_FALSE(w.state().adShowing());
    EXPECT_EQ(w.logged("AdmobScript- OnCloseAd() was fired "), 0u);
    // This one entry dates from before the manager was destroyed; a second would mean that the
    // later load had still reached it.
    EXPECT_EQ(w.logged("AdmobScript- OnAdLoaded() was fired "), 1u);  // only the first
    EXPECT_FALSE(AdmobScript::instance);
}

TEST(AdmobScriptTest, HandlersWriteTheirFixedTexts) {
    AdsWorld w;
    // Never made live, so no start-up request adds lines of its own and the log holds what the
    // direct calls below write.
    AdmobScript& m = w.object("Ads").addComponent<AdmobScript>();
    // The text "timeout" must not turn up in the log: the expected failure line ends right after
    // its colon.
    const sdk::AdEventArgs args{"timeout"};
    const sdk::InterstitialHandle handle = w.sdks().display().createInterstitial("i");
    const sdk::InterstitialAd& sender = *handle;
    m._interstitial_OnAdLeavingApplication(sender, args);
    // These handlers are given a null sender, so they must not dereference it.
    m.HandleAdLoaded(nullptr, args);
    m.HandleAdFailedToLoad(nullptr, args);
    m.HandleAdOpened(nullptr, args);
    m.HandleAdClosing(nullptr, args);
    m.HandleAdClosed(nullptr, args);
    m.HandleAdLeftApplication(nullptr, args);
    const std::vector<std::string> expected = {
        "AdmobScript- OnAdLeavingApplication() was fired ",
        "HandleAdLoaded event received.",
        "HandleFailedToReceiveAd event received with message: ",
        "HandleAdOpened event received",
        "HandleAdClosing event received",
        "HandleAdClosed event received",
        "HandleAdLeftApplication event received"};
    std::vector<std::string> got;
    for (const LogEntry& e : logRecord::entries()) {
        // Only Info entries count, and they are compared as a whole list, so a missing, extra or
        // reordered line fails the test.
        if (e.level == LogLevel::Info) got.push_back(e.text);
    }
    EXPECT_EQ(got, expected);

    const sdk::AdRequest targeted = m.createAdRequest();
    EXPECT_EQ(targeted.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(targeted.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

}  // namespace
}  // namespace ls
