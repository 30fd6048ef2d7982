#pragma once
// A full-screen ad on the screen: a shade over the whole screen, a card in the safe area's
// middle and one control on it (Close; Skip while a video has not played to its end), which an
// interstitial enables once its countdown is over. The desktop paints the ad from this layout and
// every press reaches the control through it (PointerInput), in the window and in scenarios
// alike, so a press lands where the player sees the button.

#include "platform/sdk/ad_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"

namespace ls {

namespace sdk {
class Sdks;
}

struct FullscreenAdLayout {
    // Top-down screen pixels (origin at the top-left corner, +y down), as the painter draws.
    Rect card;
    Rect control;
    float scale = 1.0f;  // of sizes made for a 720 pixel high screen
    bool video = false;
    double length = 0.0;       // seconds: an interstitial's countdown, a video's play time
    double secondsLeft = 0.0;  // of that length
    bool done() const { return secondsLeft <= 0.0; }
    // An interstitial closes only after its countdown; a video can be skipped at any time.
    bool controlEnabled() const { return video || done(); }
};

// Where the top full-screen ad `ad` lies on `screen`; `interstitialSeconds` is how long an
// interstitial counts down before it can be closed, `videoSeconds` how long a video plays.
FullscreenAdLayout layoutFullscreenAd(const sdk::FullscreenSnapshot& ad, const Screen& screen,
                                      double interstitialSeconds, double videoSeconds);

// The same with the run's lengths: the setting ads.fullscreenSeconds and the video network's.
FullscreenAdLayout layoutFullscreenAd(const sdk::FullscreenSnapshot& ad, const Screen& screen,
                                      const sdk::Sdks& sdks);

}  // namespace ls
