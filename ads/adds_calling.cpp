/*
 * Routes ad and link requests to the AdMob manager, the video-ad helper or the device's URL
 * opener. The AmazonAds preference picks the branch for interstitials and links and is read at
 * every call, so a change takes effect at once. Banner calls go to AdmobScript's static slots and
 * need no manager, while the interstitial goes through AdmobScript::instance.
 */
#include "ads/adds_calling.h"

#include <string>

#include "ads/ad_prefs.h"
#include "ads/add_ids.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"
#include "platform/data/class_builder.h"
#include "platform/services/services.h"

namespace ls {

void AddsCalling::Show_Ads() {
    if (services().prefs.getInt(adPrefs::kAmazonAds, 0) != 0) {
        Amazon_Show_Ads();
        return;
    }
    if (!AdmobScript::instance) return;
    AdmobScript::instance->showInterstitial();
}

void AddsCalling::Show_Rewarded_Ads() {
    VexaAdsHelper::ShowAd("Interstitial_Android");
}

void AddsCalling::Pannels_Banner() {
    // VexaAdsHelper::ShowAd writes this 1 just before it shows a ready ad.
    if (services().prefs.getInt(adPrefs::kPop, 0) != 1) return;
    AdmobScript::BannerBL();
}

void AddsCalling::Remove_All_Banners() {
    // If PAK is 1, this first call sets it to 0, and the other three then just hide their own
    // slots.
    AdmobScript::HideeBL();
    AdmobScript::HideeBR();
    AdmobScript::HideeTL();
    AdmobScript::HideeTR();
}

void AddsCalling::Show_Rating() {
    Services& s = services();
    // Exactly 1 is needed here, while More_Games branches on any non-zero value: with 2 it comes
    // here and opens the main store.
    const bool alternative = s.prefs.getInt(adPrefs::kAmazonAds, 0) == 1;
    const std::string prefix =
        s.settings.getText(alternative ? "links.altStorePrefix" : "links.mainStorePrefix");
    s.device.openURL(prefix + s.device.applicationIdentifier());
}

void AddsCalling::More_Games() {
    if (services().prefs.getInt(adPrefs::kAmazonAds, 0) != 0) {
        Show_Rating();
        return;
    }
    const std::string& url = AddIds::MoreGamesURL();
    if (!url.empty()) services().device.openURL(url);
}

int AddsCalling::AddNumber() {
    return services().prefs.getInt(adPrefs::kAddNumber, adPrefs::kAddNumberDefault);
}

void AddsCalling::setAddNumber(int value) {
    services().prefs.setInt(adPrefs::kAddNumber, value);
}

void AddsCalling::bind(ClassBuilder<AddsCalling>& b) {
    b.op(LS_NAMED(Show_Ads))
        .op(LS_NAMED(Show_Rewarded_Ads))
        .op(LS_NAMED(Top_Banner))
        .op(LS_NAMED(Pannels_Banner))
        .op(LS_NAMED(Remove_All_Banners))
        .op(LS_NAMED(Show_Rating))
        .op(LS_NAMED(More_Games))
        .op(LS_NAMED(Amazon_Show_Ads))
        // A property, not a field: a scene file that set it would write the preference on load.
        .property(LS_NAMED(AddNumber))
        .op("AddNumber", &Self::setAddNumber);
}

}  // namespace ls
