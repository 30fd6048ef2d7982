/*
 * Computes where a full-screen ad's card and button lie and how much of its time is left. The
 * second overload looks up the two durations and passes them to the first, which does all the
 * work.
 */
#include "runtime/fullscreen_ad.h"

#include <algorithm>

#include "platform/sdk/sdks.h"
#include "platform/services/services.h"

namespace ls {

FullscreenAdLayout layoutFullscreenAd(const sdk::FullscreenSnapshot& ad, const Screen& screen,
                                      double interstitialSeconds, double videoSeconds) {
    FullscreenAdLayout out;
    out.scale = sdk::bannerScale(screen.size.x, screen.size.y);
    out.video = ad.kind == sdk::FullscreenKind::Video;
    out.length = out.video ? videoSeconds : interstitialSeconds;
    // Clamped so that an ad shown past its length reads 0, not a negative time.
    out.secondsLeft = std::max(0.0, out.length - ad.secondsShown);
    // The card and its button keep to the safe area's middle; the shade covers the screen.
    const Rect safe = topDown(screen.safeArea(), screen.size.y);
    const float s = out.scale;
    // At scale 1 with a 1280 by 720 safe area, the card is 760 by 430 at (260, 145) and the button
    // starts at (540, 463.2).
    const float w = std::min(safe.width * 0.8f, 760.0f * s);
    const float h = std::min(safe.height * 0.7f, 430.0f * s);
    out.card = {safe.x + (safe.width - w) * 0.5f, safe.y + (safe.height - h) * 0.5f, w, h};
    out.control = {out.card.x + (w - 200 * s) * 0.5f, out.card.y + h * 0.74f, 200 * s, 52 * s};
    return out;
}

FullscreenAdLayout layoutFullscreenAd(const sdk::FullscreenSnapshot& ad, const Screen& screen,
                                      const sdk::Sdks& sdks) {
    // Three seconds stand in when no services are open.
    const double interstitial =
        hasServices() ? services().settings.getFloat("ads.fullscreenSeconds") : 3.0;
    return layoutFullscreenAd(ad, screen, interstitial, sdks.video().fullscreenLength());
}

}  // namespace ls
