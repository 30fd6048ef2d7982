/*
 * Checks what the ad entry points leave behind: stored preferences, log entries, opened addresses,
 * and the ads and banners the simulated SDKs report. A typical test builds an AdsWorld, adds
 * components, creates them with live() and moves time on with frames() or seconds() before it
 * looks. The "AmazonAds" preference picks the facade's branch, "POP" gates the panel banner, and
 * "PAK" records that a banner was placed. AdmobScript and VexaAdsHelper keep static members that
 * outlive a world, so some tests reset them first.
 */
#include "ads/adds_calling.h"

#include <gtest/gtest.h>

#include "ads/ad_buttons.h"
#include "ads/adds.h"
#include "ads/admob_demo.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"
#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using test::AdsWorld;

TEST(AdPrefsTest, AFreshInstallReadsZeroForEveryAdKeyButAddNumber) {
    AdsWorld w;
    for (const char* key : {"AmazonAds", "POP", "PAK", "Show_Ads", "banner"}) {
        // Reading with -1 tells an absent key from a stored 0; the second read would pass in both
        // cases.
        EXPECT_EQ(w.prefs().getInt(key, -1), -1) << key << " is absent";
        EXPECT_EQ(w.prefs().getInt(key, 0), 0) << key;
    }
    // Nothing has been stored yet, so 3 is the value AddNumber() gives for an absent key.
    EXPECT_EQ(AddsCalling::AddNumber(), 3);
    AddsCalling::setAddNumber(7);
    EXPECT_EQ(AddsCalling::AddNumber(), 7);
}

TEST(AdPrefsTest, AddNumberAndPopLastIntoLaterRuns) {
    test::TempDir dir;
    {
        // The inner block destroys the first world before the second opens the same directory, so
        // the later values can only come from what was saved on disk.
        AdsWorld first({{"ads.video.initSeconds", 0.0}}, dir.path());
        AddsCalling::setAddNumber(7);
        first.sdks().video().initialize("1", false);
        first.seconds(0.3);
        // Showing the video is what sets "POP" to 1. The 0.3 seconds before it give the placement
        // time to become ready.
        VexaAdsHelper::ShowAd("video");
        EXPECT_EQ(first.prefs().getInt("POP", 0), 1);
    }
    AdsWorld later({}, dir.path());
    EXPECT_EQ(AddsCalling::AddNumber(), 7);
    EXPECT_EQ(later.prefs().getInt("POP", 0), 1);
}

// One row of the banner table: smart wins over top and gives 1 either way, top alone gives 2, and
// neither gives 0.
struct BannerFlags {
    bool smart, top;
    int banner;
};
class AddsBootstrapTest : public ::testing::TestWithParam<BannerFlags> {};

TEST_P(AddsBootstrapTest, CreationResetsTheAdFlagsAndWritesTheBannerStyle) {
    AdsWorld w;
    // Non-zero values go in first, so the zeros read afterwards prove a reset and not just absent
    // keys.
    w.prefs().setInt("AmazonAds", 5);
    w.prefs().setInt("Show_Ads", 1);
    w.prefs().setInt("POP", 1);
    Adds& adds = w.object("Adds").addComponent<Adds>();
    adds.SmartBanner = GetParam().smart;
    adds.TopBanner = GetParam().top;
    w.live();  // created: before anything starts
    EXPECT_EQ(w.prefs().getInt("banner", -1), GetParam().banner);
    EXPECT_EQ(w.prefs().getInt("AmazonAds", -1), 0);
    EXPECT_EQ(w.prefs().getInt("Show_Ads", -1), 0);
    EXPECT_EQ(w.prefs().getInt("POP", 0), 1);  // never reset
}

INSTANTIATE_TEST_SUITE_P(Flags, AddsBootstrapTest,
                         ::testing::Values(BannerFlags{true, true, 1}, BannerFlags{true, false, 1},
                                           BannerFlags{false, true, 2},
                                           BannerFlags{false, false, 0}));

TEST(AddsTest, StartingKeepsItAcrossLoadsKeepsTheScreenAwakeAndRequestsAnInterstitial) {
    AdsWorld w;
    // The manager first: it moves its object across loads while the scene's objects are being
    // created, and the bootstrap after it must still be created.
    AdmobScript& manager = w.object("Manager").addComponent<AdmobScript>();
    GameObject& adds = w.object("Adds");
    adds.addComponent<Adds>();
    w.live();
    // The frame after creation is when components start, and starting is what moves the object to
    // the kept scene and requests the ad.
    w.frames(1);
    // Both started in one scene: two requests in a row, the later replacing the earlier.
    EXPECT_EQ(&adds.scene(), &w.world().keptScene());
    EXPECT_EQ(w.services().device.sleepTimeout(), Device::kSleepNever);
    ASSERT_TRUE(AdmobScript::interstitial);
    w.seconds(0.6);
    EXPECT_EQ(w.logged("AdmobScript- OnAdLoaded() was fired "), 1u);  // the first was destroyed
    // Replacing the scene destroys what belongs to it, so surviving this shows that both objects
    // really live in the kept scene.
    w.loadEmptyScene();
    w.frames(1);
    EXPECT_FALSE(adds.isDestroyed());
    EXPECT_TRUE(manager.alive());
}

TEST(AddsTest, WithoutAManagerTheStartSkipsOnlyTheRequest) {
    AdsWorld w;
    ASSERT_FALSE(AdmobScript::instance);
    // The static handle may still hold an ad from an earlier test, which would make the last check
    // fail for no reason of its own.
    AdmobScript::interstitial.reset();
    GameObject& adds = w.object("Adds");
    adds.addComponent<Adds>();
    w.live();
    w.frames(1);
    EXPECT_EQ(&adds.scene(), &w.world().keptScene());
    EXPECT_EQ(w.services().device.sleepTimeout(), Device::kSleepNever);
    EXPECT_FALSE(AdmobScript::interstitial);
}

TEST(AddsCallingTest, ShowAdsNeedsAManagerAndTheMainBranch) {
    AdsWorld w;
    AddsCalling::Show_Ads();  // no manager: nothing at all
    EXPECT_FALSE(w.state().adShowing());
    EXPECT_TRUE(logRecord::entries().empty());

    w.object("Manager").addComponent<AdmobScript>();
    w.live();
    // Long enough for the interstitial to load, so that when nothing shows next, the cause is
    // "AmazonAds" and not an ad that is still loading.
    w.seconds(0.6);
    w.prefs().setInt("AmazonAds", 5);
    AddsCalling::Show_Ads();  // the Amazon branch shows nothing
    EXPECT_FALSE(w.state().adShowing());

    w.prefs().setInt("AmazonAds", 0);
    AddsCalling::Show_Ads();
    ASSERT_EQ(w.state().fullscreenAds().size(), 1u);
    EXPECT_EQ(w.state().fullscreenAds()[0].kind, sdk::FullscreenKind::Interstitial);
}

TEST(AddsCallingTest, StoreLinksFollowAmazonAdsAndMoreGamesNeedsALink) {
    AdsWorld w({test::setting("ids.MoreGamesURL", "https://example.org/more")});
    const std::string main =
        "https://store.pebblelane-studio.example/details?id=com.pebblelane.lifesim";
    const std::string alt = "https://apps.pebblelane-studio.example/app/com.pebblelane.lifesim";
    AddsCalling::Show_Rating();
    EXPECT_EQ(w.services().device.lastOpenedUrl(), main);
    AddsCalling::More_Games();
    EXPECT_EQ(w.services().device.lastOpenedUrl(), "https://example.org/more");

    w.prefs().setInt("AmazonAds", 1);
    AddsCalling::Show_Rating();
    EXPECT_EQ(w.services().device.lastOpenedUrl(), alt);
    w.prefs().setInt("AmazonAds", 5);  // only 1 selects the other store
    // With "AmazonAds" at 0 this opened the configured link. At 5 it opens the main store page
    // instead, the address Show_Rating gave at 0.
    AddsCalling::More_Games();
    EXPECT_EQ(w.services().device.lastOpenedUrl(), main);

    AdsWorld none;  // the deployed link is empty: nothing opens
    AddsCalling::More_Games();
    EXPECT_TRUE(none.services().device.openedUrls().empty());
}

TEST(AddsCallingTest, PanelsBannerWaitsForTheFirstVideoAd) {
    AdsWorld w;
    AddsCalling::Pannels_Banner();
    EXPECT_TRUE(w.state().banners().empty());
    // The panel call did nothing while "POP" was absent; 1 is the value a shown video leaves
    // there.
    w.prefs().setInt("POP", 1);
    AddsCalling::Pannels_Banner();
    AddsCalling::Pannels_Banner();  // "PAK" is 1 now: the first is hidden before the second
    w.frames(7);
    const std::vector<sdk::BannerSnapshot> all = w.state().banners();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].position, sdk::AdPosition::BottomLeft);
    EXPECT_FALSE(all[0].shown());
    EXPECT_TRUE(all[1].shown());
}

TEST(AddsCallingTest, RemoveAllBannersHidesTheCornersAndLeavesThePanel) {
    AdsWorld w;
    // These slots are static and could hold views from an earlier test. Emptied, they make the
    // call below meet slots that have no banner; the top-left slot is filled by the next step.
    AdmobScript::bannerViewTR.reset();
    AdmobScript::bannerViewBL.reset();
    AdmobScript::bannerViewBR.reset();
    AdmobScript::InitBannerTopLeft();
    AdmobScript::InitPannelBannerBottomLeft();
    w.frames(7);
    AddsCalling::Remove_All_Banners();
    EXPECT_FALSE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::Panel));
    EXPECT_EQ(w.state().banners().size(), 2u);
}

TEST(AddsCallingTest, TheRewardedPathAsksForAVideoWithNoCallbacks) {
    AdsWorld w;
    bool called = false;
    // A leftover callback from an earlier request. It has to end up cleared without having run,
    // which takes both checks at the end: an empty function alone would not show whether it was
    // called first.
    VexaAdsHelper::_onContinue = [&] { called = true; };
    AddsCalling::Show_Rewarded_Ads();  // a skip with nothing ready: one warning, nothing else
    EXPECT_EQ(
        w.logged(LogLevel::Warning,
                 "Unable to show ad. The ad placement zone Interstitial_Android is not ready."),
        1u);
    EXPECT_FALSE(VexaAdsHelper::_onContinue);
    EXPECT_FALSE(called);
}

TEST(AdButtonsTest, SceneButtonsForwardToTheFacadeAndManagers) {
    AdsWorld w({{"ads.video.initSeconds", 0.0}});
    GameObject& o = w.object("Buttons");
    AddsCall& call = o.addComponent<AddsCall>();
    AdScene& scene = o.addComponent<AdScene>();
    VexaAds& vexa = o.addComponent<VexaAds>();
    w.live();
    call.ShowAdmobInit();  // no manager: nothing
    scene.ShowAd();
    vexa.ShowVexaAd();
    // The log is still empty here, so the one warning counted below must come from
    // call.ShowVexaAd().
    EXPECT_TRUE(logRecord::entries().empty());
    call.ShowVexaAd();  // straight to the video network, placement "video"
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone video is not ready."), 1u);

    w.sdks().video().initialize("1", false);
    w.world().createObject("Manager").addComponent<AdmobScript>();  // into the live scene
    // 0.3 seconds is enough for the video placement but short of the interstitial's load time,
    // which is what sends the next call to video.
    w.seconds(0.3);
    vexa.ShowVexaAd();  // the full-screen path: the interstitial is not loaded yet, so video
    ASSERT_TRUE(w.state().adShowing());
    EXPECT_EQ(w.state().fullscreenAds()[0].name, "Interstitial_Android");
}

// The overlay with its two objects, in a live scene of that name.
admobdemo& demoIn(AdsWorld& w, const char* sceneName) {
    w.sceneName(sceneName);
    GameObject& game = w.object("GameAds");
    GameObject& indie = w.object("IndieAds");
    admobdemo& demo = w.object("Demo").addComponent<admobdemo>();
    // Both targets are set before live() creates the overlay, so they are in place by its first
    // frame. The scene owns the objects; the overlay only points at them.
    demo.ShowGameAds = &game;
    demo.ShowIndieAds = &indie;
    w.live();
    return demo;
}

TEST(AdmobDemoTest, TheOverlayDrawsOnlyInTheTestScene) {
    AdsWorld w;
    demoIn(w, "Menu");
    w.frames(2);
    EXPECT_TRUE(w.gui().buttons().empty());
}

TEST(AdmobDemoTest, ItsButtonsSwitchBetweenTheTwoObjects) {
    AdsWorld w;
    admobdemo& demo = demoIn(w, "Test");
    GameObject& game = *demo.ShowGameAds;
    GameObject& indie = *demo.ShowIndieAds;
    // The buttons exist only once a frame has drawn them, so one must run before they can be
    // counted or pressed.
    w.frames(1);
    ASSERT_EQ(w.gui().buttons().size(), 2u);
    EXPECT_EQ(w.gui().buttons()[0].label, "Show_Game_Ads");
    EXPECT_EQ(w.gui().buttons()[0].rect, (Rect{700, 0, 200, 100}));
    EXPECT_EQ(w.gui().buttons()[1].label, "Show_Indie_Ads");
    EXPECT_EQ(w.gui().buttons()[1].rect, (Rect{950, 0, 200, 100}));

    // A press takes effect in the frame that follows it. Both buttons are tried because the
    // objects start active: the second press must bring back the one the first switched off.
    w.gui().pressLabel("Show_Game_Ads");
    w.frames(1);
    EXPECT_TRUE(game.activeSelf());
    EXPECT_FALSE(indie.activeSelf());
    w.gui().pressLabel("Show_Indie_Ads");
    w.frames(1);
    EXPECT_TRUE(indie.activeSelf());
    EXPECT_FALSE(game.activeSelf());
}

}  // namespace
}  // namespace ls
