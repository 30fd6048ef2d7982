/*
 * Simulates a video-ad network on a clock of its own that only advance() moves. Requests such as
 * show() and showBanner() record state and due times; advance() compares those times with the
 * clock and then hands out the queued results. Placement loads are worked out lazily: their fill
 * draws happen when isReady() looks, not as time passes, so the order of calls decides which draw
 * a placement gets. Until initialize() has been called and its wait is over, no placement is ready
 * and banner requests are dropped.
 */
#include "platform/sdk/video_ads.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/guarded.h"
#include "platform/core/log.h"

namespace ls::sdk {

namespace {
// Absorbs the rounding of summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// must still reach a due time of 1.0.
constexpr double kClockSlack = 1e-9;
// Bounds the draws one readiness check makes after a long time without looking.
constexpr int kMaxDrawsPerCheck = 1000;
}  // namespace

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "?";
}

// The seed is read from config_, not from the moved-from parameter, so config_ has to stay
// declared before random_.
VideoAds::VideoAds(VideoAdsConfig config) : config_(std::move(config)), random_(config_.seed) {}

void VideoAds::initialize(std::string gameId, bool testMode) {
    if (!config_.supported || initStarted_ || gameId.empty()) return;
    initStarted_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initDue_ = clock_ + config_.initSeconds;
    // With no wait to serve, the network is usable at once, before any advance().
    if (config_.initSeconds <= 0.0) initialized_ = true;
}

VideoAds::Placement& VideoAds::placement(std::string_view name) {
    auto it = placements_.find(name);
    if (it == placements_.end()) {
        // Every placement starts loading when initialisation is done.
        it = placements_.emplace(std::string(name), Placement{initDue_, false}).first;
    }
    return it->second;
}

// Catches up on the loads that ended since the last look. With a period of 2, a load started at 1
// and the clock at 7.5, misses move loadStarted to 3, 5 and 7; the next end, 9, is still ahead, so
// it returns. If the draw limit stops the loop, the next check goes on from the loadStarted
// reached.
void VideoAds::settle(Placement& p) {
    const double period = config_.readySeconds;
    for (int draws = 0; !p.ready && draws < kMaxDrawsPerCheck; ++draws) {
        if (clock_ + kClockSlack < p.loadStarted + period) return;
        if (draw(config_.fill)) {
            p.ready = true;
        } else if (period <= 0.0) {
            return;  // one draw per check when loads take no time
        } else {
            p.loadStarted += period;  // no fill: the next load starts at once
        }
    }
}

bool VideoAds::isReady(std::string_view name) {
    if (!initialized_) return false;
    Placement& p = placement(name);
    settle(p);
    return p.ready;
}

void VideoAds::show(std::string_view name, ShowOptions options) {
    // While a video is up, isReady() is not evaluated, so a show refused for that reason uses up
    // no random draw.
    if (showing_ || !isReady(name)) {
        log::debug("video placement {} cannot be shown now",
                   name.empty() ? std::string_view("default") : name);
        pending_.push_back({ShowResult::Failed, std::move(options.resultCallback)});
        return;
    }
    Placement& p = placement(name);
    p.ready = false;
    p.loadStarted = clock_;
    showing_ = Showing{std::string(name), std::move(options.resultCallback), clock_};
}

void VideoAds::showBanner(std::string_view name) {
    if (!initialized_) {
        log::debug("video network banner {}: the network is not initialised", name);
        return;
    }
    banner_.requested = true;
    banner_.placement = std::string(name);
    // A repeated request neither restarts a running load nor reloads a banner kept by
    // hideBanner(false). After a load without fill both flags are false, so the next request tries
    // again.
    if (!banner_.loaded && !bannerLoading_) {
        bannerLoading_ = true;
        bannerDue_ = clock_ + config_.bannerLoadSeconds;
        bannerWillFill_ = draw(config_.bannerFill);
    }
}

void VideoAds::setBannerPosition(VideoBannerPosition position) {
    banner_.position = position;
}

void VideoAds::hideBanner(bool destroy) {
    banner_.requested = false;
    // Without destroy, a load under way goes on and may finish while the banner is hidden.
    if (destroy) {
        banner_.loaded = false;
        bannerLoading_ = false;
    }
}

void VideoAds::advance(double realSeconds) {
    // Negative time counts as zero, so the clock never runs backwards.
    clock_ += std::max(0.0, realSeconds);
    if (initStarted_ && !initialized_ && clock_ + kClockSlack >= initDue_) initialized_ = true;
    if (bannerLoading_ && clock_ + kClockSlack >= bannerDue_) {
        bannerLoading_ = false;
        banner_.loaded = bannerWillFill_;
    }
    // Closing comes before the queue is emptied, so the result of a video that ends now is
    // delivered in this same call.
    if (showing_ && config_.autoClose &&
        clock_ + kClockSlack >= showing_->openedAt + config_.fullscreenSeconds) {
        endShowing(config_.result);
    }
    // Results come out here, on the main thread, each once. A callback may show again: that
    // result waits for the next advance.
    std::vector<Pending> due;
    // The swap leaves pending_ empty, so a callback that calls show() appends there and not to the
    // list being walked.
    due.swap(pending_);
    for (Pending& p : due) {
        if (!p.callback) continue;
        logErrors([&] { p.callback(p.result); }, [] { return "video ad result callback failed"; });
    }
}

std::optional<FullscreenSnapshot> VideoAds::fullscreen() const {
    if (!showing_) return std::nullopt;
    return FullscreenSnapshot{FullscreenKind::Video,
                              showing_->placement.empty() ? "default" : showing_->placement,
                              showing_->openedAt, clock_ - showing_->openedAt};
}

bool VideoAds::endShowing(ShowResult result) {
    if (!showing_) return false;
    // The callback must be moved out before reset() destroys the Showing that holds it.
    pending_.push_back({result, std::move(showing_->callback)});
    showing_.reset();
    return true;
}

}  // namespace ls::sdk
