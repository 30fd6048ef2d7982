#pragma once
// The ad stand-ins on screen. Banner views that are shown are drawn where they are anchored (a
// labelled placeholder naming the ad unit), the video network's banner at the top or bottom
// centre, all of them inside the screen's safe area as the real SDKs place them. A full-screen ad
// covers the game: an interstitial with a countdown, then a Close button; a video with a progress
// bar and Skip, which becomes Close when the video has played to its end. The player's choice goes
// back to the stand-in (closed, skipped or finished), and while a full-screen ad is up the game
// takes no pointer or key input.

#include <glm/glm.hpp>

#include <optional>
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

    // Paints the banners and the full-screen ad on top, and keeps its controls for click().
    // `interstitialSeconds`: how long an interstitial counts down before it can be closed.
    void paint(const sdk::SdkState& state, const Screen& screen, float interstitialSeconds,
               double videoSeconds, const PointerView& pointer, PaintList& out);

    // Whether a full-screen ad was up at the last paint.
    bool blocksInput() const { return covering_; }
    // A press at a paint point: acts on the full-screen ad when it lands on an enabled control.
    // True when the ad took the press (any press while an ad covers the game).
    // `taken`, when given, is set to the action the press took.
    bool click(sdk::SdkState& state, glm::vec2 point,
               std::optional<sdk::AdAction>* taken = nullptr);
    // Escape on an ad: closes or skips it when its control is enabled.
    bool escape(sdk::SdkState& state, std::optional<sdk::AdAction>* taken = nullptr);

private:
    struct Control {
        Rect rect;
        sdk::AdAction action;
        bool enabled = true;
    };
    bool covering_ = false;
    std::vector<Control> controls_;
};

}  // namespace ls
