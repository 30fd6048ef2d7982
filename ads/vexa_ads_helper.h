#pragma once
// The video-ad manager. Its start hook runs a pre-check and initialises the network with
// AddIds::VexaAdId, logging each step; its static operations ask whether a placement is ready,
// show a video ad with optional outcome callbacks, and show or hide the network's banner.
//
// The four callbacks are one pending set for the whole program: every ShowAd replaces all four
// (also when its placement turns out not to be ready), and the set is not cleared after use.
// Everything here runs on the main thread, where the SDK delivers show results too.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"
#include "platform/sdk/video_ads.h"

namespace ls {

class VexaAdsHelper : public Component {
public:
    LS_BINDABLE(VexaAdsHelper);
    using Callback = std::function<void()>;

    bool enableTestMode = false;  // takes effect only in a development build

    static inline Callback _handleFinished;
    static inline Callback _handleSkipped;
    static inline Callback _handleFailed;
    static inline Callback _onContinue;  // after any outcome, after the outcome's own callback

    void start() override;
    // Logs how long initialisation took, polling every 0.1 s of game time.
    Routine LogWhenVexaAdsIsInitialized();

    static bool isShowing();
    static bool isSupported();
    static bool isInitialized();

    static bool IsReady();  // the default placement
    // An empty zoneID means the default placement.
    static bool IsReady(const std::string& zoneID);
    // Shows a video ad at the placement when it is ready; callbacks may be absent.
    static void ShowAd(const std::string& zoneID = {}, Callback handleFinished = {},
                       Callback handleSkipped = {}, Callback handleFailed = {},
                       Callback onContinue = {});
    // The result callback handed to the SDK with every show.
    static void HandleShowResult(sdk::ShowResult result);

    // The network's banner at placement "Banner", moved to the top centre.
    static void ShowBannerAd();
    // Hides the network's banner without destroying it.
    static void Hidee();
};

}  // namespace ls
