/*
 * Passes scene calls on to the ad code and keeps no state of its own. Most go through the
 * AddsCalling facade, while a few reach a particular ad manager directly.
 */
#include "ads/ad_buttons.h"

#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"
#include "platform/data/class_builder.h"

namespace ls {

void AddsCall::ShowVexaAd() {
    // Goes straight to the helper, unlike the operation of the same name on VexaAds, which takes
    // the facade's path.
    VexaAdsHelper::ShowAd("video");
}

void AddsCall::ShowAdmobInit() {
    // With no AdmobScript instance the call does nothing.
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

void AddsCall::bind(ClassBuilder<AddsCall>& b) {
    // The operations with empty bodies are bound as well, so content can name them and the call
    // has no effect.
    b.op(LS_NAMED(ShowVexaAd))
        .op(LS_NAMED(ShowAdmobInit))
        .op(LS_NAMED(ShowAds))
        .op(LS_NAMED(ShowRewardedAds))
        .op(LS_NAMED(ShowAdmobBanner))
        .op(LS_NAMED(ShowAppLovinAd))
        .op(LS_NAMED(ShowAppLovinRewarded))
        .op(LS_NAMED(ShowFBBanner))
        .op(LS_NAMED(ShowFBInit));
}

void AdScene::bind(ClassBuilder<AdScene>& b) {
    b.op(LS_NAMED(ShowAd));
}

void VexaAds::bind(ClassBuilder<VexaAds>& b) {
    b.op(LS_NAMED(ShowVexaAd));
}

// Nothing to bind: this component acts only through its onDisable hook.
void NativeAdsController::bind(ClassBuilder<NativeAdsController>&) {}

}  // namespace ls
