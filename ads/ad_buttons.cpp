#include "ads/ad_buttons.h"

#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"

namespace ls {

void AddsCall::ShowVexaAd() {
    VexaAdsHelper::ShowAd("video");
}

void AddsCall::ShowAdmobInit() {
    if (AdmobScript::instance) AdmobScript::instance->showInterstitial();
}

void AddsCall::ShowAds() {
    AddsCalling::Show_Ads();
}

void AddsCall::ShowRewardedAds() {
    AddsCalling::Show_Rewarded_Ads();
}

void AdScene::ShowAd() {
    AddsCalling::Show_Ads();
}

void VexaAds::ShowVexaAd() {
    AddsCalling::Show_Ads();
}

void NativeAdsController::onDisable() {
    AdmobScript::HideeTL();
    AdmobScript::HideePBL();
}

}  // namespace ls
