/*
 * Binds the ad and analytics classes to their data names, with ShowResult registered ahead of
 * VexaAdsHelper, whose HandleShowResult operation takes that type.
 */
#include "ads/register.h"

#include "ads/ad_buttons.h"
#include "ads/adds.h"
#include "ads/adds_calling.h"
#include "ads/admob_demo.h"
#include "ads/admob_script.h"
#include "ads/analytics.h"
#include "ads/vexa_ads_helper.h"
#include "platform/data/registry.h"

namespace ls {

void registerAds(Registry& r) {
    r.enumeration<sdk::ShowResult>("ShowResult", sdk::kShowResultNames);
    // Data refers to these strings, so a C++ class can be renamed but its string must stay.
    r.bindClass<Adds>("Adds");
    r.bindClass<AddsCall>("AddsCall");
    r.bindClass<AdScene>("AdScene");
    r.bindClass<VexaAds>("VexaAds");
    r.bindClass<NativeAdsController>("NativeAdsController");
    r.bindClass<AddsCalling>("AddsCalling");
    r.bindClass<admobdemo>("admobdemo");
    r.bindClass<AdmobScript>("AdmobScript");
    r.bindClass<VexaAdsHelper>("VexaAdsHelper");
    r.bindClass<Analytics>("Analytics");
    r.bindClass<MainMenu>("MainMenu");
}

}  // namespace ls
