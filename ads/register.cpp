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

void registerAds(Registry& registry) {
    registry.enumeration<sdk::ShowResult>("ShowResult",
                                          {{"Failed", 0}, {"Skipped", 1}, {"Finished", 2}});

    registry.add<Adds>("Adds")
        .field("SmartBanner", &Adds::SmartBanner)
        .field("TopBanner", &Adds::TopBanner);

    registry.add<AddsCall>("AddsCall")
        .op("ShowVexaAd", &AddsCall::ShowVexaAd)
        .op("ShowAdmobInit", &AddsCall::ShowAdmobInit)
        .op("ShowAds", &AddsCall::ShowAds)
        .op("ShowRewardedAds", &AddsCall::ShowRewardedAds)
        .op("ShowAdmobBanner", &AddsCall::ShowAdmobBanner)
        .op("ShowAppLovinAd", &AddsCall::ShowAppLovinAd)
        .op("ShowAppLovinRewarded", &AddsCall::ShowAppLovinRewarded)
        .op("ShowFBBanner", &AddsCall::ShowFBBanner)
        .op("ShowFBInit", &AddsCall::ShowFBInit);
    registry.add<AdScene>("AdScene").op("ShowAd", &AdScene::ShowAd);
    registry.add<VexaAds>("VexaAds").op("ShowVexaAd", &VexaAds::ShowVexaAd);
    registry.add<NativeAdsController>("NativeAdsController");

    using F = AddsCalling;
    registry.add<AddsCalling>("AddsCalling")
        .op("Show_Ads", [](F&) { F::Show_Ads(); })
        .op("Show_Rewarded_Ads", [](F&) { F::Show_Rewarded_Ads(); })
        .op("Top_Banner", [](F&) { F::Top_Banner(); })
        .op("Pannels_Banner", [](F&) { F::Pannels_Banner(); })
        .op("Remove_All_Banners", [](F&) { F::Remove_All_Banners(); })
        .op("Show_Rating", [](F&) { F::Show_Rating(); })
        .op("More_Games", [](F&) { F::More_Games(); })
        .op("Amazon_Show_Ads", [](F&) { F::Amazon_Show_Ads(); })
        // A property, not a field: a scene file that set it would write the preference on load.
        .property("AddNumber", [](const F&) { return F::AddNumber(); })
        .op("AddNumber", [](F&, int value) { F::setAddNumber(value); });

    registry.add<admobdemo>("admobdemo")
        .field("ShowGameAds", &admobdemo::ShowGameAds)
        .field("ShowIndieAds", &admobdemo::ShowIndieAds);

    // Static operations are callable on any AdmobScript object, as a scene names them.
    using A = AdmobScript;
    registry.add<AdmobScript>("AdmobScript")
        .op("InitBannerTopLeft", [](A&) { A::InitBannerTopLeft(); })
        .op("InitBannerTopRight", [](A&) { A::InitBannerTopRight(); })
        .op("InitBannerBottomLeft", [](A&) { A::InitBannerBottomLeft(); })
        .op("InitBannerBottomRight", [](A&) { A::InitBannerBottomRight(); })
        .op("InitPannelBannerBottomLeft", [](A&) { A::InitPannelBannerBottomLeft(); })
        .op("BannerTL", [](A&) { A::BannerTL(); })
        .op("BannerTR", [](A&) { A::BannerTR(); })
        .op("BannerBL", [](A&) { A::BannerBL(); })
        .op("BannerBR", [](A&) { A::BannerBR(); })
        .op("HideeTL", [](A&) { A::HideeTL(); })
        .op("HideeTR", [](A&) { A::HideeTR(); })
        .op("HideeBL", [](A&) { A::HideeBL(); })
        .op("HideeBR", [](A&) { A::HideeBR(); })
        .op("HideePBL", [](A&) { A::HideePBL(); })
        .op("RequestInterstitial", &A::RequestInterstitial)
        .op("showInterstitial", &A::showInterstitial)
        .op("initAdmob", &A::initAdmob)
        .op("createAdRequest", [](A& a) { (void)a.createAdRequest(); })
        .op("RequestRewardBasedVideo", &A::RequestRewardBasedVideo)
        .op("ShowRewardBasedVideo", &A::ShowRewardBasedVideo)
        .property("isInstance", [](const A& a) { return A::instance.get() == &a; });

    using V = VexaAdsHelper;
    registry.add<VexaAdsHelper>("VexaAdsHelper")
        .field("enableTestMode", &V::enableTestMode)
        .op("ShowAd", [](V&) { V::ShowAd(); })
        .op("ShowAd", [](V&, const std::string& zoneID) { V::ShowAd(zoneID); })
        .op("HandleShowResult", [](V&, sdk::ShowResult r) { V::HandleShowResult(r); })
        .op("ShowBannerAd", [](V&) { V::ShowBannerAd(); })
        .op("Hidee", [](V&) { V::Hidee(); })
        .property("isShowing", [](const V&) { return V::isShowing(); })
        .property("isSupported", [](const V&) { return V::isSupported(); })
        .property("isInitialized", [](const V&) { return V::isInitialized(); })
        .property("IsReady", [](const V&) { return V::IsReady(); });

    registry.add<Analytics>("Analytics")
        .op("Firbase", &Analytics::Firbase)
        .property("isInstance", &Analytics::isInstance);
    registry.add<MainMenu>("MainMenu").op("ShowAnalytics", &MainMenu::ShowAnalytics);
}

}  // namespace ls
