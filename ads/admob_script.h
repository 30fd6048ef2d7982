#pragma once
// The banner and interstitial manager: five banner slots (four corners and the panel banner)
// and one interstitial. The first AdmobScript created is `instance` and lives across scene
// loads; later ones destroy themselves at creation. The banner operations are static and work
// with or without a manager; the interstitial belongs to the instance, whose handlers (log
// lines only) the SDK calls from its own thread.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/sdk/display_ads.h"

namespace ls {

class AdmobScript : public Component {
public:
    LS_BINDABLE(AdmobScript);
    static inline Ref<AdmobScript> instance;
    // Each slot holds its newest view; creating one replaces the reference and leaves the old
    // view where it is.
    static inline sdk::BannerHandle bannerViewTL;
    static inline sdk::BannerHandle bannerViewTR;
    static inline sdk::BannerHandle bannerViewBL;
    static inline sdk::BannerHandle bannerViewBR;
    static inline sdk::BannerHandle bannerViewPB;
    static inline sdk::InterstitialHandle interstitial;

    ~AdmobScript() override;

    void awake() override;
    void start() override;

    // Create and load a new banner in the slot.
    static void InitBannerTopLeft();
    static void InitBannerTopRight();
    static void InitBannerBottomLeft();
    static void InitBannerBottomRight();
    // The medium rectangle at x 5, y = screen height / 13.
    static void InitPannelBannerBottomLeft();
    // With "PAK" bookkeeping: hide the slot first when "PAK" is 1, place a new one, "PAK" = 1.
    static void BannerTL();
    static void BannerTR();
    static void BannerBL();
    static void BannerBR();
    // "PAK" = 0 when it is 1, then hide the slot's newest view (if it ever had one).
    static void HideeTL();
    static void HideeTR();
    static void HideeBL();
    static void HideeBR();
    static void HideePBL();

    // Destroys the current interstitial and requests a new one, with this manager's handlers.
    void RequestInterstitial();
    // The loaded interstitial (then at once a new request), else a video ad.
    void showInterstitial();
    void initAdmob();
    // A request with keyword "game" and extra "color_bg" = "9B30FF" (not used by any load).
    sdk::AdRequest createAdRequest() const;
    void RequestRewardBasedVideo() {}
    void ShowRewardBasedVideo() {}

    // Interstitial handlers: one information line each, "AdmobScript" + the event's text.
    void _interstitial_OnAdClosed(const sdk::InterstitialAd& sender, const sdk::AdEventArgs& args);
    void _interstitial_OnAdFailedToLoad(const sdk::InterstitialAd& sender,
                                        const sdk::AdEventArgs& args);
    void _interstitial_OnAdLoaded(const sdk::InterstitialAd& sender, const sdk::AdEventArgs& args);
    void _interstitial_OnAdOpening(const sdk::InterstitialAd& sender, const sdk::AdEventArgs& args);
    void _interstitial_OnAdLeavingApplication(const sdk::InterstitialAd& sender,
                                              const sdk::AdEventArgs& args);
    // A second set of handlers that nothing subscribes; they log their text alone.
    void HandleAdLoaded(const void* sender, const sdk::AdEventArgs& args);
    void HandleAdFailedToLoad(const void* sender, const sdk::AdEventArgs& args);
    void HandleAdOpened(const void* sender, const sdk::AdEventArgs& args);
    void HandleAdClosing(const void* sender, const sdk::AdEventArgs& args);
    void HandleAdClosed(const void* sender, const sdk::AdEventArgs& args);
    void HandleAdLeftApplication(const void* sender, const sdk::AdEventArgs& args);

private:
    bool subscribed_ = false;  // some interstitial holds this manager's handlers
};

}  // namespace ls
