// The ads on screen, against the real SDK stand-ins: banners where they are anchored, and a
// full-screen ad whose controls report back what the player did.

#include <gtest/gtest.h>

#include <optional>

#include "desktop/ad_overlay.h"
#include "platform/sdk/sdks.h"

namespace ls {
namespace {

const Screen kScreen{{1280, 720}};

sdk::SdkConfig desktopConfig() {
    sdk::SdkConfig c;
    c.display.bannerLoadSeconds = 0.1;
    c.display.interstitialLoadSeconds = 0.1;
    c.display.autoClose = false;  // on the desktop the player closes them
    c.video.initSeconds = 0.1;
    c.video.readySeconds = 0.1;
    c.video.fullscreenSeconds = 5.0;
    c.video.autoClose = false;
    return c;
}

const PaintCmd* textCmd(const PaintList& list, const std::string& text) {
    for (const PaintCmd& c : list)
        if (c.kind == PaintKind::Text && c.text == text) return &c;
    return nullptr;
}

TEST(AdOverlay, BannersSitInTheirCornersScaledWithTheWindow) {
    sdk::Sdks sdks(desktopConfig());
    auto tl =
        sdks.display().createBanner("unit-top", sdk::kStandardBanner, sdk::AdPosition::TopLeft);
    auto br = sdks.display().createBanner("unit-bottom", sdk::kStandardBanner,
                                          sdk::AdPosition::BottomRight);
    auto hidden =
        sdks.display().createBanner("unit-hidden", sdk::kStandardBanner, sdk::AdPosition::TopRight);
    for (auto* b : {&tl, &br, &hidden}) (*b)->loadAd({});
    hidden->hide();
    sdks.advance(0.5);

    AdOverlay overlay;
    PaintList list;
    const sdk::SdkState state(sdks);
    overlay.paint(state, kScreen, 3.0f, 5.0, {}, list);
    EXPECT_FALSE(overlay.blocksInput());
    const PaintCmd* top = textCmd(list, "Ad \xC2\xB7 unit-top");
    const PaintCmd* bottom = textCmd(list, "Ad \xC2\xB7 unit-bottom");
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->rect, (Rect{0, 0, 320, 50}));
    EXPECT_EQ(bottom->rect, (Rect{1280 - 320, 720 - 50, 320, 50}));
    EXPECT_EQ(textCmd(list, "Ad \xC2\xB7 unit-hidden"), nullptr);

    EXPECT_EQ(AdOverlay::bannerRect(state.banners()[0], Screen{{2560, 1440}}),
              (Rect{0, 0, 640, 100}));
    // Upright, they scale with the width, as the canvases do: 960 pixels across is 1.
    EXPECT_EQ(AdOverlay::bannerRect(state.banners()[0], Screen{{1080, 1920}}),
              (Rect{0, 0, 360, 56.25f}));

    // On a notched phone they keep to the safe area's corners, as the real SDKs place them.
    const Screen notchLeft{{1560, 720}, 84, 0, 0, 40}, notchRight{{1560, 720}, 0, 0, 84, 40};
    EXPECT_EQ(AdOverlay::bannerRect(state.banners()[0], notchLeft), (Rect{84, 0, 320, 50}));
    EXPECT_EQ(AdOverlay::bannerRect(state.banners()[0], notchRight), (Rect{0, 0, 320, 50}));
    EXPECT_EQ(AdOverlay::bannerRect(state.banners()[1], notchRight),
              (Rect{1560 - 84 - 320, 720 - 40 - 50, 320, 50}));
}

TEST(AdOverlay, AnInterstitialCanBeClosedOnceItsCountdownIsOver) {
    sdk::Sdks sdks(desktopConfig());
    auto ad = sdks.display().createInterstitial("unit-full");
    ad->loadAd({});
    sdks.advance(0.5);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    sdks.advance(0.5);

    AdOverlay overlay;
    sdk::SdkState state(sdks);
    PaintList list;
    overlay.paint(state, kScreen, 3.0f, 5.0, {}, list);
    ASSERT_TRUE(overlay.blocksInput());
    ASSERT_NE(textCmd(list, "You can close this ad in 3 s"), nullptr);
    const PaintCmd* close = textCmd(list, "Close");
    ASSERT_NE(close, nullptr);
    const glm::vec2 onClose = close->rect.center();
    EXPECT_TRUE(overlay.click(state, onClose)) << "an ad up takes every press";
    sdks.advance(0.1);
    EXPECT_TRUE(state.adShowing()) << "not before the countdown";

    sdks.advance(3.0);
    list.clear();
    overlay.paint(state, kScreen, 3.0f, 5.0, {}, list);
    ASSERT_NE(textCmd(list, "You can close this ad now"), nullptr);
    EXPECT_TRUE(overlay.click(state, {5, 5})) << "a press beside the button does nothing";
    sdks.advance(0.1);
    EXPECT_TRUE(state.adShowing());
    EXPECT_TRUE(overlay.click(state, onClose));
    sdks.advance(0.1);
    EXPECT_FALSE(state.adShowing());
}

TEST(AdOverlay, AFullScreenAdsCardCentresInTheSafeAreaWhileItsShadeCoversTheScreen) {
    sdk::Sdks sdks(desktopConfig());
    auto ad = sdks.display().createInterstitial("unit-full");
    ad->loadAd({});
    sdks.advance(0.5);
    ad->show();
    sdks.advance(0.5);
    AdOverlay overlay;
    sdk::SdkState state(sdks);
    PaintList list;
    overlay.paint(state, Screen{{1560, 720}, 84, 0, 0, 40}, 3.0f, 5.0, {}, list);
    ASSERT_FALSE(list.empty());
    const PaintCmd* shade = nullptr;
    for (const PaintCmd& c : list)
        if (c.kind == PaintKind::Fill && c.rect == Rect{0, 0, 1560, 720}) shade = &c;
    EXPECT_NE(shade, nullptr) << "the shade covers the whole screen";
    const PaintCmd* close = textCmd(list, "Close");
    ASSERT_NE(close, nullptr);
    // The safe area runs x 84..1560 and y 0..680 (top-down): its middle is (822, 340).
    EXPECT_FLOAT_EQ(close->rect.center().x, 822.0f);
    EXPECT_GT(close->rect.y + close->rect.height, 340.0f);
    EXPECT_LT(close->rect.y + close->rect.height, 680.0f);
}

TEST(AdOverlay, AVideoSkippedEarlyIsSkippedAndClosedAtTheEndFinishes) {
    struct Case {
        double watch;
        const char* button;
        sdk::ShowResult result;
    };
    for (const Case& c : {Case{1.0, "Skip", sdk::ShowResult::Skipped},
                          Case{5.5, "Close", sdk::ShowResult::Finished}}) {
        sdk::Sdks sdks(desktopConfig());
        sdks.video().initialize("game", true);
        sdks.advance(0.5);
        ASSERT_TRUE(sdks.video().isReady("rewardedVideo"));
        std::optional<sdk::ShowResult> got;
        sdks.video().show("rewardedVideo", {[&](sdk::ShowResult r) { got = r; }});
        sdks.advance(c.watch);

        AdOverlay overlay;
        sdk::SdkState state(sdks);
        PaintList list;
        overlay.paint(state, kScreen, 3.0f, sdks.video().fullscreenLength(), {}, list);
        const PaintCmd* button = textCmd(list, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_TRUE(overlay.click(state, button->rect.center()));
        sdks.advance(0.1);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.result) << c.button;
    }
}

}  // namespace
}  // namespace ls
