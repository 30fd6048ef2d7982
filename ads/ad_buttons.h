#pragma once
// Scene components whose operations buttons and event lists call; they forward to the ad facade
// and the managers. Their start hooks do nothing.

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class AddsCall : public Component {
public:
    LS_BINDABLE(AddsCall);
    void ShowVexaAd();     // a video ad at "video"
    void ShowAdmobInit();  // AdmobScript's showInterstitial, without the "AmazonAds" test
    void ShowAds();        // AddsCalling::Show_Ads
    void ShowRewardedAds();
    void ShowAdmobBanner() {}
    void ShowAppLovinAd() {}
    void ShowAppLovinRewarded() {}
    void ShowFBBanner() {}
    void ShowFBInit() {}
};

class AdScene : public Component {
public:
    LS_BINDABLE(AdScene);
    void ShowAd();  // AddsCalling::Show_Ads
};

// Despite its name, the full-screen path (interstitial, video as the fallback).
class VexaAds : public Component {
public:
    LS_BINDABLE(VexaAds);
    void ShowVexaAd();  // AddsCalling::Show_Ads
};

// On a panel: when the panel is hidden, hides the banners shown with it (top-left, panel).
class NativeAdsController : public Component {
public:
    LS_BINDABLE(NativeAdsController);
    void onDisable() override;
};

}  // namespace ls
