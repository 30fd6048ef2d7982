/*
 * Starts the video-ad network and shows its ads. start runs a chain of checks, then initialises
 * the network and launches a routine that polls until it is up. ShowAd stores the callbacks, tests
 * the placement and hands HandleShowResult to the SDK; when the outcome arrives, that handler runs
 * the matching callback and then the continue callback. Showing an ad also sets the POP
 * preference, which lets AddsCalling::Pannels_Banner place its banner.
 */
#include "ads/vexa_ads_helper.h"

#include <cmath>
#include <string_view>

#include "ads/ad_prefs.h"
#include "ads/add_ids.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/sdk/sdks.h"
#include "platform/services/services.h"

namespace ls {

namespace {

sdk::VideoAds& network() {
    return sdk::sdks().video();
}

// Seconds with exactly one decimal place, halves rounded away from zero (2.345 gives "2.3").
std::string oneDecimal(double seconds) {
    // Rounding first settles the ties: 2.25 becomes 22.5, then 23, and prints as 2.3, while
    // formatting 2.25 directly would round the tie to even and print 2.2.
    return fmt::format("{:.1f}", std::round(seconds * 10.0) / 10.0);
}

}  // namespace

void VexaAdsHelper::start() {
    log::info("Running precheck for Vexa Ads initialization...");
    const std::string gameId = AddIds::VexaAdId();
    if (!network().isSupported()) {
        log::warning("Vexa Ads is not supported on the current runtime platform.");
        return;
    }
    // Tested before the game ID, so a helper that starts when the network is already up stops
    // here, whatever its ID.
    if (network().isInitialized()) {
        log::warning("Vexa Ads is already initialized.");
        return;
    }
    if (gameId.empty()) {
        log::error(
            "The game ID value is not set. A valid game ID is required to initialize Vexa Ads.");
        return;
    }
    const bool development = services().device.isDevelopmentBuild();
    // This is a warning and not a stop: initialisation goes on with test mode off, because
    // testMode needs both flags.
    if (enableTestMode && !development) {
        log::warning(
            "Development Build must be enabled in Build Settings to enable test mode for Vexa "
            "Ads.");
    }
    const bool testMode = development && enableTestMode;
    log::info("Precheck done. Initializing Vexa Ads for game ID {} with test mode {}...", gameId,
              testMode ? "enabled" : "disabled");
    network().initialize(gameId, testMode);
    startRoutine("LogWhenVexaAdsIsInitialized", LogWhenVexaAdsIsInitialized());
}

// Each check follows a wait, so the time logged is that of the poll that noticed. If the network
// comes up after 0.25 s, the third poll sees it and logs about 0.3. There is no timeout.
Routine VexaAdsHelper::LogWhenVexaAdsIsInitialized() {
    const double started = world().time().time;
    for (;;) {
        co_await wait(0.1f);
        if (network().isInitialized()) {
            log::info("Vexa Ads was initialized in {} seconds.",
                      oneDecimal(world().time().time - started));
            co_return;
        }
    }
}

bool VexaAdsHelper::isShowing() {
    return network().isShowing();
}
bool VexaAdsHelper::isSupported() {
    return network().isSupported();
}
bool VexaAdsHelper::isInitialized() {
    return network().isInitialized();
}

bool VexaAdsHelper::IsReady() {
    return IsReady({});
}

bool VexaAdsHelper::IsReady(const std::string& zoneID) {
    return network().isReady(zoneID);
}

void VexaAdsHelper::ShowAd(const std::string& zoneID, Callback handleFinished,
                           Callback handleSkipped, Callback handleFailed, Callback onContinue) {
    // The callbacks must be in place before show, because the SDK is given just the static
    // HandleShowResult, which reads them from these fields.
    _handleFinished = std::move(handleFinished);
    _handleSkipped = std::move(handleSkipped);
    _handleFailed = std::move(handleFailed);
    _onContinue = std::move(onContinue);
    if (network().isReady(zoneID)) {
        PrefsStore& prefs = services().prefs;
        // Both preferences are written before the show, so they stay set even if the ad then fails
        // or is skipped.
        prefs.setInt(adPrefs::kPop, 1);
        prefs.setInt(adPrefs::kShowAds, 1);
        log::info("Showing ad now...");
        network().show(zoneID, {&VexaAdsHelper::HandleShowResult});
        return;
    }
    // Here no callback runs, not even onContinue, so a caller must not wait for one.
    log::warning("Unable to show ad. The ad placement zone {} is not ready.",
                 zoneID.empty() ? std::string_view("default") : std::string_view(zoneID));
}

void VexaAdsHelper::HandleShowResult(sdk::ShowResult result) {
    // Each callback runs from a copy: one that calls ShowAd replaces the stored set while it runs.
    const auto call = [](const Callback& stored) {
        // An empty std::function tests false, so an absent callback is skipped instead of
        // throwing.
        if (Callback run = stored) run();
    };
    switch (result) {
        case sdk::ShowResult::Failed:
            log::error("The ad failed to be shown.");
            call(_handleFailed);
            break;
        case sdk::ShowResult::Skipped:
            log::warning("The ad was skipped before reaching the end.");
            call(_handleSkipped);
            break;
        case sdk::ShowResult::Finished:
            log::info("The ad was successfully shown.");
            call(_handleFinished);
            break;
    }
    call(_onContinue);
}

void VexaAdsHelper::ShowBannerAd() {
    network().showBanner("Banner");
    network().setBannerPosition(sdk::VideoBannerPosition::TopCenter);
}

void VexaAdsHelper::Hidee() {
    network().hideBanner(false);
}

// ShowAd is bound through two lambdas, without and with a zone, since a function pointer carries
// no default arguments. Calls made this way leave all four callbacks empty.
void VexaAdsHelper::bind(ClassBuilder<VexaAdsHelper>& b) {
    b.field(LS_NAMED(enableTestMode))
        .op("ShowAd", [](Self&) { Self::ShowAd(); })
        .op("ShowAd", [](Self&, const std::string& zoneID) { Self::ShowAd(zoneID); })
        .op(LS_NAMED(HandleShowResult))
        .op(LS_NAMED(ShowBannerAd))
        .op(LS_NAMED(Hidee))
        .property(LS_NAMED(isShowing))
        .property(LS_NAMED(isSupported))
        .property(LS_NAMED(isInitialized))
        .property("IsReady", [](const Self&) { return Self::IsReady(); });
}

}  // namespace ls
