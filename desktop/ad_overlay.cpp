/*
 * Turns the current ad state into paint commands appended to the caller's list, keeping nothing
 * between calls. Order matters: anchored banners go first, then the video banner, then, if a
 * full-screen ad is up, a shade over the whole screen with its panel, texts and one button. Banner
 * boxes come from sdk::bannerBox, and the panel and button from layoutFullscreenAd. The rows
 * inside the panel are placed here as fractions of its height.
 */
#include "desktop/ad_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "runtime/fullscreen_ad.h"

namespace ls {

namespace {

constexpr glm::vec4 kBannerFace{0.98f, 0.86f, 0.32f, 1.0f};
constexpr glm::vec4 kBannerInk{0.25f, 0.18f, 0.02f, 1.0f};
constexpr glm::vec4 kShade{0.03f, 0.03f, 0.05f, 0.88f};
constexpr glm::vec4 kPanel{0.13f, 0.15f, 0.22f, 1.0f};
constexpr glm::vec4 kAccent{0.35f, 0.62f, 1.0f, 1.0f};

void banner(const Rect& r, const std::string& label, float scale, PaintList& out) {
    out.push_back({.kind = PaintKind::Fill, .rect = r, .color = kBannerFace, .rounding = 3});
    out.push_back({.kind = PaintKind::Outline,
                   .rect = r,
                   .color = kBannerInk,
                   .rounding = 3,
                   .thickness = 1.5f});
    // Text takes about a third of the banner's height, up to a cap that grows with the scale: at
    // scale 1 a height of 50 gives 16, while 90 would give 28.8 and is held at 22.
    out.push_back({.kind = PaintKind::Text,
                   .rect = r,
                   .color = kBannerInk,
                   .textSize = std::clamp(r.height * 0.32f, 9.0f, 22.0f * scale),
                   .text = label});
}

sdk::AdScreen adScreen(const Screen& screen) {
    return {screen.size.x,  screen.size.y,    screen.safeLeft,
            screen.safeTop, screen.safeRight, screen.safeBottom};
}

}  // namespace

float AdOverlay::bannerScale(const Screen& screen) {
    return sdk::bannerScale(screen.size.x, screen.size.y);
}

Rect AdOverlay::bannerRect(const sdk::BannerSnapshot& b, const Screen& screen) {
    const sdk::BannerBox a = sdk::bannerBox(b.position, b.size, b.x, b.y, adScreen(screen));
    return {a.x, a.y, a.width, a.height};
}

void AdOverlay::paint(const sdk::SdkState& state, const Screen& full, float interstitialSeconds,
                      double videoSeconds, const PointerView& pointer, PaintList& out) {
    const float s = bannerScale(full);
    for (const sdk::BannerSnapshot& b : state.banners()) {
        if (b.shown()) banner(bannerRect(b, full), "Ad \xC2\xB7 " + b.adUnitId, s, out);
    }
    if (const sdk::VideoBannerSnapshot v = state.videoBanner(); v.shown()) {
        // Centred across the safe area, at its top or bottom edge (paint space is top-down).
        const float w = 320 * s, h = 50 * s;
        // On a 1000 by 600 screen at scale 1, with insets of 40 at the left and 20 at the bottom,
        // a bottom banner lands at y = 600 - 20 - 50 = 530 and x = 40 + (1000 - 40 - 320) / 2 =
        // 360.
        const float y = v.position == sdk::VideoBannerPosition::TopCenter
                            ? full.safeTop
                            : full.size.y - full.safeBottom - h;
        const float x = full.safeLeft + (full.size.x - full.safeLeft - full.safeRight - w) * 0.5f;
        banner({x, y, w, h}, "Ad \xC2\xB7 " + v.placement, s, out);
    }
    const glm::vec2 screen = full.size;

    const std::vector<sdk::FullscreenSnapshot> ads = state.fullscreenAds();
    if (ads.empty()) return;
    // If several ads are up, just the last in the list is painted. The reference points into the
    // local vector, which has to outlive it.
    const sdk::FullscreenSnapshot& top = ads.back();
    const FullscreenAdLayout ad = layoutFullscreenAd(top, full, interstitialSeconds, videoSeconds);
    const Rect& panel = ad.card;
    const float pw = panel.width, ph = panel.height;

    out.push_back({.kind = PaintKind::Fill, .rect = {0, 0, screen.x, screen.y}, .color = kShade});
    out.push_back({.kind = PaintKind::Fill, .rect = panel, .color = kPanel, .rounding = 10 * s});
    out.push_back({.kind = PaintKind::Outline,
                   .rect = panel,
                   .color = kAccent,
                   .rounding = 10 * s,
                   .thickness = 2});
    out.push_back({.kind = PaintKind::Text,
                   .rect = {panel.x, panel.y + ph * 0.12f, pw, ph * 0.18f},
                   .color = {1, 1, 1, 1},
                   .textSize = 34 * s,
                   .text = ad.video ? "Video ad" : "Advertisement"});
    out.push_back({.kind = PaintKind::Text,
                   .rect = {panel.x, panel.y + ph * 0.30f, pw, ph * 0.12f},
                   .color = {0.75f, 0.8f, 0.9f, 1},
                   .textSize = 18 * s,
                   .text = top.name});

    // Rounded up, so 4.2 s reads as 5 and a countdown with 0.3 s to go still says 1 rather than 0.
    const int secondsLeft = static_cast<int>(std::ceil(ad.secondsLeft));
    std::string status;
    if (ad.video) {
        status = ad.done() ? "The video has finished"
                           : fmt::format("The video ends in {} s", secondsLeft);
        // Position and width follow the panel but the height follows s, so the bar clears the
        // status text at 0.56 only while 10 * s stays under 6% of the panel's height.
        const Rect bar{panel.x + pw * 0.1f, panel.y + ph * 0.50f, pw * 0.8f, 10 * s};
        out.push_back(
            {.kind = PaintKind::Fill, .rect = bar, .color = {1, 1, 1, 0.15f}, .rounding = 5 * s});
        // A length of zero counts as fully played, which avoids the division; otherwise 6 s of 24
        // fills 0.25. The cap keeps the fill inside the bar when secondsShown passes the length.
        const float t =
            ad.length > 0 ? static_cast<float>(std::min(1.0, top.secondsShown / ad.length)) : 1.0f;
        if (t > 0) {
            out.push_back({.kind = PaintKind::Fill,
                           .rect = {bar.x, bar.y, bar.width * t, bar.height},
                           .color = kAccent,
                           .rounding = 5 * s});
        }
    } else {
        status = ad.done() ? "You can close this ad now"
                           : fmt::format("You can close this ad in {} s", secondsLeft);
    }
    out.push_back({.kind = PaintKind::Text,
                   .rect = {panel.x, panel.y + ph * 0.56f, pw, ph * 0.12f},
                   .color = {0.9f, 0.9f, 0.95f, 1},
                   .textSize = 18 * s,
                   .text = status});

    const bool enabled = ad.controlEnabled();
    const bool hover =
        pointer.inside && ad.control.contains(topDownPoint(pointer.position, screen.y));
    glm::vec4 face = enabled ? (hover ? glm::vec4{0.45f, 0.70f, 1.0f, 1} : kAccent)
                             : glm::vec4{0.35f, 0.37f, 0.42f, 1};
    out.push_back({.kind = PaintKind::Fill, .rect = ad.control, .color = face, .rounding = 8 * s});
    // Skip shows while a video is still running. An interstitial reads Close throughout, in grey
    // until its control is enabled.
    out.push_back({.kind = PaintKind::Text,
                   .rect = ad.control,
                   .color = enabled ? glm::vec4{1, 1, 1, 1} : glm::vec4{0.7f, 0.7f, 0.7f, 1},
                   .textSize = 22 * s,
                   .text = ad.video && !ad.done() ? "Skip" : "Close"});
}

}  // namespace ls
