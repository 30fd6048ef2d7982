/*
 * Exercises banners and interstitials in simulated time: nothing sleeps, and loads, closings and
 * events move on only as the tests call advance, usually through a helper that steps frame by
 * frame. Interstitial events are raised on the SDK's own thread, so a small mutex-guarded log
 * collects them for the test thread to compare. The tests read that log right after advancing, and
 * so depend on events having been delivered by the time advance returns. Shortened load and
 * display times let each test stop just before and just after a deadline.
 */
#include "platform/sdk/display_ads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ls::sdk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps whole frames, rounding a partial one up. The 1e-9 slack absorbs the error of adding 1/60
// repeatedly, so 0.4 seconds is 24 steps and not sometimes 25.
void run(DisplayAds& ads, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) ads.advance(kFrame);
}

DisplayAdsConfig quick() {
    DisplayAdsConfig c;
    c.bannerLoadSeconds = 0.5;
    c.interstitialLoadSeconds = 1.0;
    c.fullscreenSeconds = 2.0;
    return c;
}

// Collects an interstitial's events with the thread each came from.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // owner is the key that unsubscribe later takes, and defaults to this log. The listener keeps
    // a plain pointer to the log, so no event may be raised once the log is gone.
    void listen(InterstitialAd& ad, const void* owner = nullptr) {
        const std::pair<InterstitialEvent, const char*> names[] = {
            {InterstitialEvent::Loaded, "loaded"},
            {InterstitialEvent::FailedToLoad, "failed"},
            {InterstitialEvent::Opening, "opening"},
            {InterstitialEvent::Closed, "closed"}};
        for (auto [event, name] : names) {
            ad.subscribe(
                event, owner ? owner : this,
                [this, name = std::string(name)](const InterstitialAd&, const AdEventArgs& args) {
                    std::lock_guard<std::mutex> lock(mutex);
                    // A message is appended after a colon, so a failure reads "failed: No fill"
                    // while events without one stay a bare name.
                    events.push_back(args.message.empty() ? name : name + ": " + args.message);
                    threads.push_back(std::this_thread::get_id());
                });
        }
    }
    // Returns a copy, so the caller compares it without holding the lock.
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

TEST(DisplayAdsTest, ABannerShowsItselfOnceLoadedAndHidingKeepsTheView) {
    DisplayAds ads(quick());
    BannerHandle view = ads.createBanner("unit-a", kStandardBanner, AdPosition::TopLeft);
    EXPECT_FALSE(view->isShown());  // created, not loading yet
    view->loadAd(AdRequestBuilder().build());
    // 0.4 seconds is short of the 0.5 second load; the further 0.2 brings the total to 0.6 and
    // past it.
    run(ads, 0.4);
    EXPECT_FALSE(view->isShown());
    run(ads, 0.2);
    EXPECT_TRUE(view->isShown());

    view->hide();
    EXPECT_FALSE(view->isShown());
    view->show();
    EXPECT_TRUE(view->isShown());

    // Dropping the handle leaves the view on screen; only destroy removes it.
    BannerHandle other = ads.createBanner("unit-b", kMediumRectangle, 5, 180);
    other->loadAd({});
    run(ads, 0.6);
    // Saved now because the handle is about to be dropped and the view can then be recognised only
    // by its id.
    const std::uint64_t id = other->id();
    other.reset();
    std::vector<BannerSnapshot> all = ads.banners();
    ASSERT_EQ(all.size(), 2u);
    // Index 1 relies on banners() listing views in creation order.
    EXPECT_EQ(all[1].id, id);
    // Creating a banner from coordinates is reported as the Custom position.
    EXPECT_EQ(all[1].position, AdPosition::Custom);
    EXPECT_EQ(all[1].y, 180);
    EXPECT_EQ(all[1].size, kMediumRectangle);
    EXPECT_TRUE(all[1].shown());
    view->destroy();
    EXPECT_EQ(ads.banners().size(), 1u);
    view->show();  // a destroyed view's handle does nothing
    EXPECT_EQ(ads.banners().size(), 1u);
}

TEST(DisplayAdsTest, ABannerHiddenWhileLoadingStaysHiddenAndANoFillNeverShows) {
    DisplayAdsConfig config = quick();
    DisplayAds ads(config);
    BannerHandle hidden = ads.createBanner("u", kStandardBanner, AdPosition::BottomLeft);
    hidden->loadAd({});
    hidden->hide();
    run(ads, 1.0);
    EXPECT_FALSE(hidden->isShown());
    // Hiding doesn't cancel the load: it finishes, but the banner stays off screen until shown.
    EXPECT_TRUE(ads.banners()[0].loaded);

    config.bannerFill = 0.0;
    DisplayAds empty(config);
    BannerHandle view = empty.createBanner("u", kStandardBanner, AdPosition::BottomLeft);
    view->loadAd({});
    run(empty, 1.0);
    EXPECT_FALSE(view->isShown());
    EXPECT_TRUE(empty.banners()[0].noFill);
}

TEST(DisplayAdsTest, InterstitialEventsComeFromTheSdkThreadInOrder) {
    DisplayAds ads(quick());
    InterstitialHandle ad = ads.createInterstitial("inter");
    EventLog log;
    log.listen(*ad);
    ad->loadAd({});
    // 0.9 seconds stops just short of the 1.0 second load, and the next 0.2 crosses it at 1.1.
    run(ads, 0.9);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(log.seen().empty());
    run(ads, 0.2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(log.seen(), std::vector<std::string>{"loaded"});

    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // shown once
    ASSERT_EQ(ads.fullscreen().size(), 1u);
    EXPECT_EQ(ads.fullscreen()[0].name, "inter");
    // The ad is listed as fullscreen right after show(), while its opening event is looked for
    // only after another advance.
    ads.advance(kFrame);
    EXPECT_EQ(log.seen(), (std::vector<std::string>{"loaded", "opening"}));
    run(ads, 2.0);  // headless: it closes by itself
    EXPECT_TRUE(ads.fullscreen().empty());
    EXPECT_EQ(log.seen(), (std::vector<std::string>{"loaded", "opening", "closed"}));

    // The thread list is read directly, so the lock is taken here. Calling seen() inside this
    // scope would lock the same non-recursive mutex twice.
    std::lock_guard<std::mutex> lock(log.mutex);
    for (std::thread::id t : log.threads) {
        EXPECT_EQ(t, ads.workerThread());
        EXPECT_NE(t, std::this_thread::get_id());
    }
}

TEST(DisplayAdsTest, AShownInterstitialOutlivesItsDestroyedHandleUntilClosed) {
    DisplayAdsConfig config = quick();
    config.autoClose = false;  // as on the desktop: the player closes it
    DisplayAds ads(config);
    EventLog log;
    InterstitialHandle ad = ads.createInterstitial("inter");
    log.listen(*ad);
    ad->loadAd({});
    run(ads, 1.1);
    ad->show();
    ad->destroy();
    ad.reset();  // and the next one is requested at once
    InterstitialHandle next = ads.createInterstitial("inter");
    next->loadAd({});
    run(ads, 5.0);
    // 5 seconds is well over the configured 2.0, so only autoClose being off keeps the ad up. The
    // second ad loads meanwhile without disturbing it.
    EXPECT_EQ(ads.fullscreen().size(), 1u);  // nobody closed it
    EXPECT_TRUE(ads.closeFullscreen());
    EXPECT_FALSE(ads.closeFullscreen());
    ads.advance(kFrame);
    // The log listens to the first ad alone, so the second one's loaded event doesn't appear.
    // Opening and closed still arrive although the handle was destroyed straight after show().
    EXPECT_EQ(log.seen(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(next->isLoaded());
}

TEST(DisplayAdsTest, DestroyingOrReloadingDropsTheLoadInFlight) {
    DisplayAds ads(quick());
    EventLog log;
    InterstitialHandle ad = ads.createInterstitial("inter");
    log.listen(*ad);
    ad->loadAd({});
    run(ads, 0.5);
    ad->loadAd({});  // starts over: one loaded event, a second later
    // Now 1.1 seconds after the first request but 0.6 after the second; a surviving first load
    // would have raised its event by this point.
    run(ads, 0.6);
    EXPECT_TRUE(log.seen().empty());
    run(ads, 0.5);
    EXPECT_EQ(log.seen(), std::vector<std::string>{"loaded"});

    InterstitialHandle gone = ads.createInterstitial("inter");
    EventLog goneLog;
    goneLog.listen(*gone);
    gone->loadAd({});
    // Destroyed with the load pending: no event may follow, and later calls through the handle
    // must have no effect.
    gone->destroy();
    run(ads, 2.0);
    EXPECT_TRUE(goneLog.seen().empty());
    EXPECT_FALSE(gone->isLoaded());
    gone->show();
    EXPECT_TRUE(ads.fullscreen().empty());
}

TEST(DisplayAdsTest, ANoFillRaisesFailedToLoadAndShowDoesNothing) {
    DisplayAdsConfig config = quick();
    config.interstitialFill = 0.0;
    DisplayAds ads(config);
    EventLog log;
    InterstitialHandle ad = ads.createInterstitial("inter");
    log.listen(*ad);
    ad->loadAd({});
    run(ads, 1.1);
    EXPECT_EQ(log.seen(), std::vector<std::string>{"failed: No fill"});
    // With nothing loaded, show() must not put anything on the screen.
    ad->show();
    EXPECT_TRUE(ads.fullscreen().empty());
}

TEST(DisplayAdsTest, AnUnsubscribedOwnerIsNeverCalledAgain) {
    DisplayAds ads(quick());
    InterstitialHandle ad = ads.createInterstitial("inter");
    EventLog kept, dropped;
    kept.listen(*ad);
    // Only the address matters, as a key different from the one the other log uses; the value is
    // never read.
    int owner = 0;
    dropped.listen(*ad, &owner);
    ad->loadAd({});
    // Removed while the load is pending, so the event that follows must reach just the remaining
    // listener.
    ads.unsubscribe(&owner);
    run(ads, 1.1);
    EXPECT_EQ(kept.seen(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(dropped.seen().empty());
}

TEST(DisplayAdsTest, FillDrawsFollowTheSeed) {
    // Builds a fresh SDK per seed and returns one character per banner, '1' for shown and '0' for
    // not, giving 32 fill draws to compare.
    const auto pattern = [](std::uint64_t seed) {
        DisplayAdsConfig config = quick();
        config.bannerFill = 0.5;
        config.seed = seed;
        DisplayAds ads(config);
        std::vector<BannerHandle> views;
        for (int i = 0; i < 32; ++i) {
            views.push_back(ads.createBanner("u", kStandardBanner, AdPosition::TopRight));
            views.back()->loadAd({});
        }
        run(ads, 0.6);
        std::string shown;
        for (const BannerSnapshot& b : ads.banners()) shown += b.shown() ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(pattern(7), pattern(7));
    // The seeds are fixed, so this comparison gives the same answer on each run and isn't left to
    // chance.
    EXPECT_NE(pattern(7), pattern(8));
    const std::string p = pattern(7);
    // Both characters must occur, since a constant result would also satisfy the repeatability
    // check above.
    EXPECT_NE(p.find('1'), std::string::npos);
    EXPECT_NE(p.find('0'), std::string::npos);
}

TEST(DisplayAdsTest, HandlesLeftOverAfterTheSdkIsGoneDoNothing) {
    // Declared outside the block so that both handles outlive the SDK object that made them.
    BannerHandle view;
    InterstitialHandle ad;
    {
        DisplayAds ads(quick());
        view = ads.createBanner("u", kStandardBanner, AdPosition::TopLeft);
        ad = ads.createInterstitial("i");
        ad->loadAd({});
        // The load is still pending when the SDK goes, and its destruction must not raise the
        // event. FAIL() returns from the enclosing function, which works here because the lambda
        // returns void.
        ad->subscribe(InterstitialEvent::Loaded, nullptr,
                      [](const InterstitialAd&, const AdEventArgs&) { FAIL(); });
    }
    // These calls have no SDK behind them any more: they must return quietly, and the queries must
    // answer false.
    view->loadAd({});
    view->hide();
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    ad->destroy();
}

}  // namespace
}  // namespace ls::sdk
