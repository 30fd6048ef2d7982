/*
 * Holds the banner and interstitial handles and drives the display-ads SDK through them. A corner
 * request goes from a Banner method to placeWithBookkeeping, which hides the old view if PAK says
 * one is placed, creates and loads a new one, and sets PAK, a single flag shared by all slots. The
 * interstitial cycle begins in start, and each show through showInterstitial requests the next ad.
 * Its event handlers are registered under this manager's address, so the destructor can withdraw
 * them.
 */
#include "ads/admob_script.h"

#include "ads/ad_prefs.h"
#include "ads/add_ids.h"
#include "ads/vexa_ads_helper.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/sdk/sdks.h"
#include "platform/services/services.h"

namespace ls {

namespace {

using sdk::AdPosition;

// Takes the slot by reference so that the new view lands in the static handle itself. A caller
// that wants the old view off the screen must hide it first, because this handle no longer reaches
// it afterwards.
void initCorner(sdk::BannerHandle& slot, const std::string& adUnitId, AdPosition anchor) {
    slot = sdk::sdks().display().createBanner(adUnitId, sdk::kStandardBanner, anchor);
    slot->loadAd(sdk::AdRequestBuilder().build());
}

// PAK is cleared before the slot is tested, so it drops to 0 even when the slot has never held a
// view.
void hide(const sdk::BannerHandle& slot) {
    PrefsStore& prefs = services().prefs;
    if (prefs.getInt(adPrefs::kPak, 0) == 1) prefs.setInt(adPrefs::kPak, 0);
    if (slot) slot->hide();
}

// Hide and Init are the static functions of one corner, fixed at compile time. The order matters:
// Hide acts on the handle that Init is about to replace, and it also sets PAK to 0, so the 1 has
// to be written last. With PAK at 0, as after start, the hide is left out.
template <void (*Hide)(), void (*Init)()>
void placeWithBookkeeping() {
    if (services().prefs.getInt(adPrefs::kPak, 0) == 1) Hide();
    Init();
    services().prefs.setInt(adPrefs::kPak, 1);
}

}  // namespace

// hasSdks is asked before sdks() so that a teardown after the SDK set has gone skips the call.
// subscribed_ stays false on a manager that never requested an interstitial, which has nothing to
// withdraw.
AdmobScript::~AdmobScript() {
    // The SDK's thread must never reach a manager that is gone.
    if (subscribed_ && sdk::hasSdks()) sdk::sdks().display().unsubscribe(this);
}

void AdmobScript::awake() {
    // The Ref is checked for liveness, so once the first manager has been destroyed it tests false
    // and the next one to awake takes over. The early return keeps a duplicate from replacing
    // instance.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    world().keepAcrossLoads(gameObject());
    instance = this;
}

void AdmobScript::start() {
    RequestInterstitial();
    // No banner counts as placed at this point, so the first corner request goes straight to its
    // Init function.
    services().prefs.setInt(adPrefs::kPak, 0);
}

void AdmobScript::InitBannerTopLeft() {
    initCorner(bannerViewTL, AddIds::AdmobBannerIdTL(), AdPosition::TopLeft);
}
void AdmobScript::InitBannerTopRight() {
    initCorner(bannerViewTR, AddIds::AdmobBannerIdTR(), AdPosition::TopRight);
}
void AdmobScript::InitBannerBottomLeft() {
    initCorner(bannerViewBL, AddIds::AdmobBannerIdBL(), AdPosition::BottomLeft);
}
void AdmobScript::InitBannerBottomRight() {
    initCorner(bannerViewBR, AddIds::AdmobBannerIdBR(), AdPosition::BottomRight);
}

// Shares the bottom-left corner's ad unit but has its own slot, and is placed by coordinates
// instead of an anchor. It leaves PAK alone. On a screen 1080 high, y is 83.
void AdmobScript::InitPannelBannerBottomLeft() {
    const int h = services().device.screenHeight();
    const int y = h / 13;  // integer division, truncating toward zero
    bannerViewPB =
        sdk::sdks().display().createBanner(AddIds::AdmobBannerIdBL(), sdk::kMediumRectangle, 5, y);
    bannerViewPB->loadAd(sdk::AdRequestBuilder().build());
}

void AdmobScript::BannerTL() {
    placeWithBookkeeping<&HideeTL, &InitBannerTopLeft>();
}
void AdmobScript::BannerTR() {
    placeWithBookkeeping<&HideeTR, &InitBannerTopRight>();
}
void AdmobScript::BannerBL() {
    placeWithBookkeeping<&HideeBL, &InitBannerBottomLeft>();
}
void AdmobScript::BannerBR() {
    placeWithBookkeeping<&HideeBR, &InitBannerBottomRight>();
}

void AdmobScript::HideeTL() {
    hide(bannerViewTL);
}
void AdmobScript::HideeTR() {
    hide(bannerViewTR);
}
void AdmobScript::HideeBL() {
    hide(bannerViewBL);
}
void AdmobScript::HideeBR() {
    hide(bannerViewBR);
}
// Uses the same helper as the corners, so it also turns PAK from 1 to 0.
void AdmobScript::HideePBL() {
    hide(bannerViewPB);
}

void AdmobScript::RequestInterstitial() {
    // The handle is about to be overwritten, so the former ad has to be destroyed while it can
    // still be reached.
    if (interstitial) interstitial->destroy();
    interstitial = sdk::sdks().display().createInterstitial(AddIds::AdmobInterstitialId());
    interstitial->loadAd(sdk::AdRequestBuilder().build());
    using E = sdk::InterstitialEvent;
    // Here this serves twice: as the key by which the destructor unsubscribes, and as the object
    // the lambda calls, so the manager must not go away while its handlers are attached. Each new
    // ad needs its own subscriptions.
    interstitial->subscribe(
        E::Closed, this, [this](const auto& s, const auto& a) { _interstitial_OnAdClosed(s, a); });
    interstitial->subscribe(E::FailedToLoad, this, [this](const auto& s, const auto& a) {
        _interstitial_OnAdFailedToLoad(s, a);
    });
    interstitial->subscribe(
        E::Loaded, this, [this](const auto& s, const auto& a) { _interstitial_OnAdLoaded(s, a); });
    interstitial->subscribe(E::Opening, this, [this](const auto& s, const auto& a) {
        _interstitial_OnAdOpening(s, a);
    });
    subscribed_ = true;
}

void AdmobScript::showInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        RequestInterstitial();
        return;
    }
    // Reached when the interstitial is absent, still loading or failed to load. Passing just the
    // placement also empties the helper's four pending callbacks, so none from an earlier ShowAd
    // runs after this ad.
    VexaAdsHelper::ShowAd("Interstitial_Android");
}

// Calling this again discards an interstitial that has already loaded, since the request starts by
// destroying the current one.
void AdmobScript::initAdmob() {
    RequestInterstitial();
}

sdk::AdRequest AdmobScript::createAdRequest() const {
    return sdk::AdRequestBuilder().addKeyword("game").addExtra("color_bg", "9B30FF").build();
}

// The subscribed handlers run on the SDK's thread, so work added here that touches the world or
// components has to be handed to the main thread.
void AdmobScript::_interstitial_OnAdClosed(const sdk::InterstitialAd&, const sdk::AdEventArgs&) {
    log::info("AdmobScript- OnCloseAd() was fired ");
}
void AdmobScript::_interstitial_OnAdFailedToLoad(const sdk::InterstitialAd&,
                                                 const sdk::AdEventArgs&) {
    log::info("AdmobScript- OnAdFailedToLoad() was fired ");
}
void AdmobScript::_interstitial_OnAdLoaded(const sdk::InterstitialAd&, const sdk::AdEventArgs&) {
    log::info("AdmobScript- OnAdLoaded() was fired ");
}
void AdmobScript::_interstitial_OnAdOpening(const sdk::InterstitialAd&, const sdk::AdEventArgs&) {
    log::info("AdmobScript- OnAdOpening() was fired ");
}
void AdmobScript::_interstitial_OnAdLeavingApplication(const sdk::InterstitialAd&,
                                                       const sdk::AdEventArgs&) {
    log::info("AdmobScript- OnAdLeavingApplication() was fired ");
}

void AdmobScript::HandleAdLoaded(const void*, const sdk::AdEventArgs&) {
    log::info("HandleAdLoaded event received.");
}
void AdmobScript::HandleAdFailedToLoad(const void*, const sdk::AdEventArgs&) {
    log::info("HandleFailedToReceiveAd event received with message: ");
}
void AdmobScript::HandleAdOpened(const void*, const sdk::AdEventArgs&) {
    log::info("HandleAdOpened event received");
}
void AdmobScript::HandleAdClosing(const void*, const sdk::AdEventArgs&) {
    log::info("HandleAdClosing event received");
}
void AdmobScript::HandleAdClosed(const void*, const sdk::AdEventArgs&) {
    log::info("HandleAdClosed event received");
}
void AdmobScript::HandleAdLeftApplication(const void*, const sdk::AdEventArgs&) {
    log::info("HandleAdLeftApplication event received");
}

// createAdRequest is wrapped in a lambda that drops its result. isInstance compares addresses, so
// it is true just for the manager that instance refers to.
void AdmobScript::bind(ClassBuilder<AdmobScript>& b) {
    b.op(LS_NAMED(InitBannerTopLeft))
        .op(LS_NAMED(InitBannerTopRight))
        .op(LS_NAMED(InitBannerBottomLeft))
        .op(LS_NAMED(InitBannerBottomRight))
        .op(LS_NAMED(InitPannelBannerBottomLeft))
        .op(LS_NAMED(BannerTL))
        .op(LS_NAMED(BannerTR))
        .op(LS_NAMED(BannerBL))
        .op(LS_NAMED(BannerBR))
        .op(LS_NAMED(HideeTL))
        .op(LS_NAMED(HideeTR))
        .op(LS_NAMED(HideeBL))
        .op(LS_NAMED(HideeBR))
        .op(LS_NAMED(HideePBL))
        .op(LS_NAMED(RequestInterstitial))
        .op(LS_NAMED(showInterstitial))
        .op(LS_NAMED(initAdmob))
        .op("createAdRequest", [](Self& a) { (void)a.createAdRequest(); })
        .op(LS_NAMED(RequestRewardBasedVideo))
        .op(LS_NAMED(ShowRewardBasedVideo))
        .property("isInstance", [](const Self& a) { return Self::instance.get() == &a; });
}

}  // namespace ls
