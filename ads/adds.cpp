/*
 * Prepares the ad state in two phases: the flags are stored in awake, before start asks for the
 * first interstitial.
 */
#include "ads/adds.h"

#include "ads/ad_prefs.h"
#include "ads/admob_script.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/services/services.h"

namespace ls {

void Adds::awake() {
    PrefsStore& prefs = services().prefs;
    // SmartBanner is tested first, so with both set the stored value is 1.
    prefs.setInt(adPrefs::kBanner, SmartBanner ? 1 : TopBanner ? 2 : 0);
    prefs.setInt(adPrefs::kAmazonAds, 0);
    prefs.setInt(adPrefs::kShowAds, 0);
    prefs.setInt(adPrefs::kAmazonAds, 0);
}

void Adds::start() {
    world().keepAcrossLoads(gameObject());
    services().device.setSleepTimeout(Device::kSleepNever);
    // Without an instance at this moment the request is skipped, and this component does not
    // repeat it.
    if (AdmobScript::instance) AdmobScript::instance->RequestInterstitial();
}

void Adds::bind(ClassBuilder<Adds>& b) {
    b.field(LS_NAMED(SmartBanner)).field(LS_NAMED(TopBanner));
}

}  // namespace ls
