#pragma once
// Stand-in for the video-ad network's SDK. Everything runs on the main thread.
//
// initialize() finishes `initSeconds` later; from then on every placement loads, and becomes ready
// `readySeconds` later if its draw fills (else it loads again, another `readySeconds`). A shown
// placement loads its next ad from the moment it was shown. A show covers the game until the
// player (or a scenario) finishes, skips or fails it, or, headless, until `fullscreenSeconds`
// pass and it ends with the configured result. The result callback is called exactly once, on
// the main thread, from advance(); a show that cannot play (not initialised, placement not ready,
// another video on screen) fails at the next advance.
//
// Time is the SDK's own clock in real seconds, moved on by advance() once a frame. Fill draws
// come from the SDK's own seeded generator, drawn when a placement's load ends, in call order.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/bind.h"
#include "platform/sdk/ad_types.h"
#include "platform/services/random.h"

namespace ls::sdk {

#define LS_SHOW_RESULTS(X) X(Failed, 0) X(Skipped, 1) X(Finished, 2)
enum class ShowResult { LS_SHOW_RESULTS(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kShowResultNames[] = {
    LS_SHOW_RESULTS(LS_ENUM_NAME)};
const char* showResultName(ShowResult result);  // "failed", "skipped", "finished"

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

enum class VideoBannerPosition { TopCenter, BottomCenter };

struct VideoAdsConfig {
    bool supported = true;
    double initSeconds = 1.0;
    double readySeconds = 2.0;
    double fill = 1.0;
    ShowResult result = ShowResult::Finished;  // how a video ends when nobody acts
    double fullscreenSeconds = 3.0;
    bool autoClose = true;  // headless
    double bannerLoadSeconds = 1.0;
    double bannerFill = 1.0;
    std::uint64_t seed = 2;
};

// The network's own banner.
struct VideoBannerSnapshot {
    bool requested = false;  // show asked for and not hidden since
    bool loaded = false;
    VideoBannerPosition position = VideoBannerPosition::BottomCenter;
    std::string placement;
    bool shown() const { return requested && loaded; }
};

class VideoAds {
public:
    explicit VideoAds(VideoAdsConfig config = {});

    bool isSupported() const { return config_.supported; }
    bool isInitialized() const { return initialized_; }
    bool isShowing() const { return showing_.has_value(); }

    // Starts initialisation; ignored when unsupported, already started, or without a game id.
    void initialize(std::string gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // Whether an ad can be shown at `placement` now (empty: the default placement).
    bool isReady(std::string_view placement = {});
    void show(std::string_view placement, ShowOptions options);

    void showBanner(std::string_view placement);
    void setBannerPosition(VideoBannerPosition position);
    // Takes the banner off screen; `destroy` false keeps it loaded, to be shown again.
    void hideBanner(bool destroy);
    VideoBannerSnapshot banner() const { return banner_; }

    // Main thread, once a frame: moves the clock on, ends what is due, delivers results.
    void advance(double realSeconds);
    double clock() const { return clock_; }
    // How long a video plays before it has finished.
    double fullscreenLength() const { return config_.fullscreenSeconds; }

    std::optional<FullscreenSnapshot> fullscreen() const;
    // Ends the showing video with `result` (delivered at the next advance); false when none shows.
    bool endShowing(ShowResult result);

private:
    struct Placement {
        double loadStarted = 0.0;
        bool ready = false;
    };
    Placement& placement(std::string_view name);
    void settle(Placement& p);
    bool draw(double fill) { return fill >= 1.0 || random_.unit() < fill; }

    struct Showing {
        std::string placement;
        std::function<void(ShowResult)> callback;
        double openedAt = 0.0;
    };
    struct Pending {
        ShowResult result;
        std::function<void(ShowResult)> callback;
    };

    VideoAdsConfig config_;
    Random random_;
    double clock_ = 0.0;
    bool initStarted_ = false;
    bool initialized_ = false;
    double initDue_ = 0.0;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, Placement, std::less<>> placements_;
    std::optional<Showing> showing_;
    std::vector<Pending> pending_;
    VideoBannerSnapshot banner_;
    bool bannerLoading_ = false;
    double bannerDue_ = 0.0;
    bool bannerWillFill_ = false;
};

}  // namespace ls::sdk
