#pragma once
// The ad stand-ins on screen. Banner views that are shown are drawn where they are anchored (a
// labelled placeholder naming the ad unit), the video network's banner at the top or bottom
// centre, all of them inside the screen's safe area as the real SDKs place them. A full-screen ad
// covers the game: an interstitial with a countdown, then a Close button; a video with a progress
// bar and Skip, which becomes Close when the video has played to its end. Presses reach them
// through the game's one pointer path (runtime/pointer_input.h), which takes every press and key
// while a full-screen ad is up.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "desktop/paint.h"
#include "desktop/ui_layer.h"
#include "platform/sdk/sdk_state.h"
#include "platform/ui/canvas.h"

namespace ls {

class AdOverlay {
public:
    // Banners shown scale with the window as the game's canvases do (sdk::bannerScale).
    static float bannerScale(const Screen& screen);
    // Where a shown banner lies (paint rectangle).
    static Rect bannerRect(const sdk::BannerSnapshot& banner, const Screen& screen);

    // Paints the banners and the full-screen ad on top, laid out as presses find it
    // (runtime/fullscreen_ad.h). `interstitialSeconds`: how long an interstitial counts down
    // before it can be closed.
    static void paint(const sdk::SdkState& state, const Screen& screen, float interstitialSeconds,
                      double videoSeconds, const PointerView& pointer, PaintList& out);
};

}  // namespace ls
