#pragma once
// Stand-in for the banner and interstitial ad SDK.
//
// Banner views are created at an anchored or a custom position, load in the background and come
// on screen by themselves once loaded (unless hidden); hiding keeps the view usable; a view stays
// on screen, and listed, until it is destroyed, even when nobody holds its handle any more.
// Interstitials load in the background and report loaded / failed to load / opening / closed to
// their subscribers from the SDK's own worker thread; a shown interstitial covers the game until
// it is closed (by the player, by a scenario, or by itself after `fullscreenSeconds` headless),
// also when its handle is destroyed meanwhile: the SDK keeps the showing ad, and its
// subscriptions, until it closes.
//
// Time. The SDK keeps its own clock in real seconds, which the main thread moves on once a frame
// through advance() (the SdkSystem passes the frame's real time). The worker never reads a clock:
// advance() hands it the new time and, when some load or event is due by then, waits until the
// worker has dealt with it. So a headless run (fixed frame time) raises the same events in the
// same frames every time, and they still come from the SDK's thread. Fill draws come from the
// SDK's own generator, seeded from the configuration, and are drawn on the main thread when a
// load starts, in call order.
//
// Handlers run on the worker while the main thread waits in advance(); unsubscribe() waits for a
// handler call in progress, so an owner that unsubscribes before it dies is never called after.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/ad_types.h"

namespace ls::sdk {

struct DisplayAdsConfig {
    double bannerLoadSeconds = 1.0;
    double bannerFill = 1.0;  // chance that a banner load brings an ad
    double interstitialLoadSeconds = 2.0;
    double interstitialFill = 1.0;
    double fullscreenSeconds = 3.0;  // how long a shown interstitial stays when nobody closes it
    bool autoClose = true;           // headless: close it after fullscreenSeconds
    std::uint64_t seed = 1;
};

struct DisplayAdsCore;

class BannerView {
public:
    ~BannerView() = default;  // dropping the handle leaves the view where it is
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Starts loading in the background; the view shows itself when the ad arrives.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Removes the view; the handle does nothing afterwards.
    void destroy();

    std::uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isShown() const;

    struct Token {};  // only the SDK makes views
    BannerView(Token, std::weak_ptr<DisplayAdsCore> core, std::uint64_t id, std::string adUnitId,
               AdSize size, AdPosition position);

private:
    std::weak_ptr<DisplayAdsCore> core_;
    std::uint64_t id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
};
using BannerHandle = std::shared_ptr<BannerView>;

enum class InterstitialEvent { Closed, FailedToLoad, Loaded, Opening, LeavingApplication };

struct AdEventArgs {
    std::string message;  // why a load failed; empty otherwise
};

class InterstitialAd;
using AdEventHandler = std::function<void(const InterstitialAd& sender, const AdEventArgs& args)>;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    ~InterstitialAd();  // releasing the last handle destroys it
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Starts loading in the background (again, when loaded or failed before).
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // Covers the game with the loaded ad; does nothing (and logs at debug level) when not loaded.
    void show();
    // Releases the handle: a pending load is dropped and raises nothing; a showing ad stays.
    void destroy();
    // Calls `handler` on the SDK's thread whenever `event` happens to this ad. `owner` names the
    // subscriber for DisplayAds::unsubscribe.
    void subscribe(InterstitialEvent event, const void* owner, AdEventHandler handler);

    std::uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }

    struct Token {};
    InterstitialAd(Token, std::weak_ptr<DisplayAdsCore> core, std::uint64_t id,
                   std::string adUnitId);

private:
    std::weak_ptr<DisplayAdsCore> core_;
    std::uint64_t id_;
    std::string adUnitId_;
};
using InterstitialHandle = std::shared_ptr<InterstitialAd>;

class DisplayAds {
public:
    explicit DisplayAds(DisplayAdsConfig config = {});
    ~DisplayAds();  // stops and joins the worker; handles left over do nothing afterwards
    DisplayAds(const DisplayAds&) = delete;
    DisplayAds& operator=(const DisplayAds&) = delete;

    BannerHandle createBanner(std::string adUnitId, AdSize size, AdPosition anchor);
    BannerHandle createBanner(std::string adUnitId, AdSize size, int x, int y);
    InterstitialHandle createInterstitial(std::string adUnitId);

    // Drops every subscription of `owner`, after any handler call in progress has returned.
    void unsubscribe(const void* owner);

    // Main thread, once a frame: moves the SDK clock on and lets the worker finish what is due.
    void advance(double realSeconds);
    double clock() const;

    // State, for drawing and for scenario checks.
    std::vector<BannerSnapshot> banners() const;
    std::vector<FullscreenSnapshot> fullscreen() const;  // oldest first
    // Closes the interstitial on top (its closed event follows at the next advance). False when
    // none is showing.
    bool closeFullscreen();
    // The worker's thread, for checks that events come from it.
    std::thread::id workerThread() const;

private:
    std::shared_ptr<DisplayAdsCore> core_;
    std::thread worker_;
};

}  // namespace ls::sdk
