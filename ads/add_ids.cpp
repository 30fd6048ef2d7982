/*
 * Serves the ad identifiers from one snapshot of the settings. Each accessor goes through
 * values(), which calls read() again only when the SDK run number has changed, or on every call
 * when there is no run. All accessors therefore agree within a run, even if the settings change
 * meanwhile.
 */
#include "ads/add_ids.h"

#include <cstdint>

#include "platform/sdk/sdks.h"
#include "platform/services/services.h"

namespace ls {

namespace {

struct Values {
    std::string AdmobBannerIdTL, AdmobBannerIdTR, AdmobBannerIdBL, AdmobBannerIdBR,
        AdmobInterstitialId, VexaAdId, AppLovinInit, AppLovinBanner, AppLovinRewarded, MoreGamesURL;
};

Values read() {
    // The initialisers are matched to the fields of Values by position. All are strings, so a
    // swapped pair would still compile and hand out the wrong identifier; keep both lists in the
    // same order.
    const Settings& s = services().settings;
    return {s.getText("ids.AdmobBannerIdTL"),     s.getText("ids.AdmobBannerIdTR"),
            s.getText("ids.AdmobBannerIdBL"),     s.getText("ids.AdmobBannerIdBR"),
            s.getText("ids.AdmobInterstitialId"), s.getText("ids.VexaAdId"),
            s.getText("ids.AppLovinInit"),        s.getText("ids.AppLovinBanner"),
            s.getText("ids.AppLovinRewarded"),    s.getText("ids.MoreGamesURL")};
}

// One set per run: a run is the life of one set of SDK stand-ins. Without them (tools, tests
// of other parts) the settings are read at each use, which gives the same values.
const Values& values() {
    static Values cached;
    static std::uint64_t cachedRun = 0;
    static Values uncached;
    const std::uint64_t run = sdk::currentSdkRun();
    if (run == 0) {
        // The result is kept in a static so the returned reference outlives the call; the next
        // call without a run overwrites it.
        uncached = read();
        return uncached;
    }
    // cachedRun starts at 0 and run is not 0 here, so the first use always reads. Run 1 then
    // reuses its copy until run 2 replaces it, and references kept from run 1 then show the new
    // values.
    if (cachedRun != run) {
        cached = read();
        cachedRun = run;
    }
    return cached;
}

}  // namespace

const std::string& AddIds::AdmobBannerIdTL() {
    return values().AdmobBannerIdTL;
}
const std::string& AddIds::AdmobBannerIdTR() {
    return values().AdmobBannerIdTR;
}
const std::string& AddIds::AdmobBannerIdBL() {
    return values().AdmobBannerIdBL;
}
const std::string& AddIds::AdmobBannerIdBR() {
    return values().AdmobBannerIdBR;
}
const std::string& AddIds::AdmobInterstitialId() {
    return values().AdmobInterstitialId;
}
const std::string& AddIds::VexaAdId() {
    return values().VexaAdId;
}
const std::string& AddIds::AppLovinInit() {
    return values().AppLovinInit;
}
const std::string& AddIds::AppLovinBanner() {
    return values().AppLovinBanner;
}
const std::string& AddIds::AppLovinRewarded() {
    return values().AppLovinRewarded;
}
const std::string& AddIds::MoreGamesURL() {
    return values().MoreGamesURL;
}

}  // namespace ls
