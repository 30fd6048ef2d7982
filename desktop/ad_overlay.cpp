#include "desktop/ad_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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
    controls_.clear();
    const float s = bannerScale(full);
    for (const sdk::BannerSnapshot& b : state.banners()) {
        if (b.shown()) banner(bannerRect(b, full), "Ad \xC2\xB7 " + b.adUnitId, s, out);
    }
    if (const sdk::VideoBannerSnapshot v = state.videoBanner(); v.shown()) {
        // Centred across the safe area, at its top or bottom edge (paint space is top-down).
        const float w = 320 * s, h = 50 * s;
        const float y = v.position == sdk::VideoBannerPosition::TopCenter
                            ? full.safeTop
                            : full.size.y - full.safeBottom - h;
        const float x = full.safeLeft + (full.size.x - full.safeLeft - full.safeRight - w) * 0.5f;
        banner({x, y, w, h}, "Ad \xC2\xB7 " + v.placement, s, out);
    }
    const glm::vec2 screen = full.size;

    const std::vector<sdk::FullscreenSnapshot> ads = state.fullscreenAds();
    covering_ = !ads.empty();
    if (!covering_) return;
    const sdk::FullscreenSnapshot& top = ads.back();
    const bool video = top.kind == sdk::FullscreenKind::Video;

    out.push_back({.kind = PaintKind::Fill, .rect = {0, 0, screen.x, screen.y}, .color = kShade});
    // The shade covers the whole screen, the ad's card and its button the safe area's middle.
    const Rect safe = topDown(full.safeArea(), screen.y);
    const float pw = std::min(safe.width * 0.8f, 760.0f * s),
                ph = std::min(safe.height * 0.7f, 430.0f * s);
    const Rect panel{safe.x + (safe.width - pw) * 0.5f, safe.y + (safe.height - ph) * 0.5f, pw, ph};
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
                   .text = video ? "Video ad" : "Advertisement"});
    out.push_back({.kind = PaintKind::Text,
                   .rect = {panel.x, panel.y + ph * 0.30f, pw, ph * 0.12f},
                   .color = {0.75f, 0.8f, 0.9f, 1},
                   .textSize = 18 * s,
                   .text = top.name});

    const double shown = top.secondsShown;
    const double length = video ? videoSeconds : static_cast<double>(interstitialSeconds);
    const double left = std::max(0.0, length - shown);
    const bool done = left <= 0.0;
    std::string status;
    if (video) {
        status = done ? "The video has finished"
                      : fmt::format("The video ends in {} s", static_cast<int>(std::ceil(left)));
        const Rect bar{panel.x + pw * 0.1f, panel.y + ph * 0.50f, pw * 0.8f, 10 * s};
        out.push_back(
            {.kind = PaintKind::Fill, .rect = bar, .color = {1, 1, 1, 0.15f}, .rounding = 5 * s});
        const float t = length > 0 ? static_cast<float>(std::min(1.0, shown / length)) : 1.0f;
        if (t > 0) {
            out.push_back({.kind = PaintKind::Fill,
                           .rect = {bar.x, bar.y, bar.width * t, bar.height},
                           .color = kAccent,
                           .rounding = 5 * s});
        }
    } else {
        status =
            done ? "You can close this ad now"
                 : fmt::format("You can close this ad in {} s", static_cast<int>(std::ceil(left)));
    }
    out.push_back({.kind = PaintKind::Text,
                   .rect = {panel.x, panel.y + ph * 0.56f, pw, ph * 0.12f},
                   .color = {0.9f, 0.9f, 0.95f, 1},
                   .textSize = 18 * s,
                   .text = status});

    Control control;
    control.rect = {panel.x + (pw - 200 * s) * 0.5f, panel.y + ph * 0.74f, 200 * s, 52 * s};
    control.action =
        sdk::AdAction::Close;  // a video closed early is skipped, after its end finished
    control.enabled = video || done;
    const bool hover =
        pointer.inside && control.rect.contains(topDownPoint(pointer.position, screen.y));
    glm::vec4 face = control.enabled ? (hover ? glm::vec4{0.45f, 0.70f, 1.0f, 1} : kAccent)
                                     : glm::vec4{0.35f, 0.37f, 0.42f, 1};
    out.push_back(
        {.kind = PaintKind::Fill, .rect = control.rect, .color = face, .rounding = 8 * s});
    out.push_back(
        {.kind = PaintKind::Text,
         .rect = control.rect,
         .color = control.enabled ? glm::vec4{1, 1, 1, 1} : glm::vec4{0.7f, 0.7f, 0.7f, 1},
         .textSize = 22 * s,
         .text = video && !done ? "Skip" : "Close"});
    controls_.push_back(control);
}

bool AdOverlay::click(sdk::SdkState& state, glm::vec2 point, std::optional<sdk::AdAction>* taken) {
    if (!covering_) return false;
    for (const Control& c : controls_) {
        if (c.enabled && c.rect.contains(point)) {
            state.act(c.action);
            if (taken != nullptr) *taken = c.action;
            controls_.clear();  // one press acts once, even before the next paint
            return true;
        }
    }
    return true;
}

bool AdOverlay::escape(sdk::SdkState& state, std::optional<sdk::AdAction>* taken) {
    if (!covering_) return false;
    for (const Control& c : controls_) {
        if (c.enabled) {
            state.act(c.action);
            if (taken != nullptr) *taken = c.action;
            controls_.clear();
            return true;
        }
    }
    return true;
}

}  // namespace ls
