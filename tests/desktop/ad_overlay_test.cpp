// The ads on screen, against the real SDK stand-ins: banners where they are anchored, and a
// full-screen ad with its countdown and its control.

#include <gtest/gtest.h>

#include "desktop/ad_overlay.h"
#include "platform/sdk/sdks.h"
#include "runtime/fullscreen_ad.h"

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

    PaintList list;
    const sdk::SdkState state(sdks);
    AdOverlay::paint(state, kScreen, 3.0f, 5.0, {}, list);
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

// The countdown, then Close, painted where presses find it (runtime/fullscreen_ad.h); pressing
// it is the pointer path's (tests/runtime).
TEST(AdOverlay, AnInterstitialCountsDownThenOffersCloseWherePressesFindIt) {
    sdk::Sdks sdks(desktopConfig());
    auto ad = sdks.display().createInterstitial("unit-full");
    ad->loadAd({});
    sdks.advance(0.5);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    sdks.advance(0.5);

    const sdk::SdkState state(sdks);
    PaintList list;
    AdOverlay::paint(state, kScreen, 3.0f, 5.0, {}, list);
    ASSERT_NE(textCmd(list, "You can close this ad in 3 s"), nullptr);
    const PaintCmd* close = textCmd(list, "Close");
    ASSERT_NE(close, nullptr);
    const FullscreenAdLayout layout =
        layoutFullscreenAd(state.fullscreenAds().back(), kScreen, 3.0, 5.0);
    EXPECT_EQ(close->rect, layout.control);
    EXPECT_FALSE(layout.controlEnabled());

    sdks.advance(3.0);
    list.clear();
    AdOverlay::paint(state, kScreen, 3.0f, 5.0, {}, list);
    ASSERT_NE(textCmd(list, "You can close this ad now"), nullptr);
    EXPECT_TRUE(
        layoutFullscreenAd(state.fullscreenAds().back(), kScreen, 3.0, 5.0).controlEnabled());
}

TEST(AdOverlay, AFullScreenAdsCardCentresInTheSafeAreaWhileItsShadeCoversTheScreen) {
    sdk::Sdks sdks(desktopConfig());
    auto ad = sdks.display().createInterstitial("unit-full");
    ad->loadAd({});
    sdks.advance(0.5);
    ad->show();
    sdks.advance(0.5);
    const sdk::SdkState state(sdks);
    PaintList list;
    AdOverlay::paint(state, Screen{{1560, 720}, 84, 0, 0, 40}, 3.0f, 5.0, {}, list);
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

}  // namespace
}  // namespace ls
