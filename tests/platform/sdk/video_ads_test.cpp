/*
 * Steps a VideoAds by hand, without a World, through initialising, loading, showing and reporting
 * a result. Time moves only when advance is called, so run() decides exactly which stage has been
 * reached. Results are queued by show or endShowing and handed to the callback by a later advance,
 * where the Results helper collects them.
 */
#include "platform/sdk/video_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ls::sdk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Subtracting 1e-9 keeps rounding in the summed t from adding a frame: 0.9 seconds is 54 steps,
// but 54 additions of 1/60 may land just under 0.9 and would otherwise start a 55th.
void run(VideoAds& video, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) video.advance(kFrame);
}

// Initialising ends at 1.0 and the first load at 1.5, so running 1.6 seconds after initialize
// gives a ready placement with a little to spare.
VideoAdsConfig quick() {
    VideoAdsConfig c;
    c.initSeconds = 1.0;
    c.readySeconds = 0.5;
    c.fullscreenSeconds = 2.0;
    return c;
}

// The checks fall at 0.9, 1.1 and 1.6 seconds. The middle one lies between the end of initialising
// at 1.0 and the end of the load at 1.5, which shows that loading starts after initialising and
// not beside it.
TEST(VideoAdsTest, PlacementsBecomeReadyAfterInitialisationAndTheirLoad) {
    VideoAds video(quick());
    EXPECT_FALSE(video.isReady("video"));
    video.initialize("1000001", false);
    run(video, 0.9);
    EXPECT_FALSE(video.isInitialized());
    EXPECT_FALSE(video.isReady("video"));
    run(video, 0.2);
    EXPECT_TRUE(video.isInitialized());
    EXPECT_FALSE(video.isReady("video"));
    run(video, 0.5);
    EXPECT_TRUE(video.isReady("video"));
    EXPECT_TRUE(video.isReady(""));  // the default placement loads the same way
    EXPECT_EQ(video.gameId(), "1000001");
}

TEST(VideoAdsTest, InitialisationIsRefusedWhenUnsupportedOrWithoutAGameId) {
    VideoAdsConfig config = quick();
    config.supported = false;
    VideoAds unsupported(config);
    unsupported.initialize("1", false);
    run(unsupported, 3.0);
    EXPECT_FALSE(unsupported.isInitialized());

    VideoAds noId(quick());
    noId.initialize("", false);
    run(noId, 3.0);
    EXPECT_FALSE(noId.isInitialized());
}

struct Results {
    std::vector<ShowResult> got;
    // The callback holds a pointer to this object, so a Results must stay in place until its
    // result has been delivered.
    ShowOptions options() {
        return {[this](ShowResult r) { got.push_back(r); }};
    }
};

TEST(VideoAdsTest, AShowEndsByItselfWithTheConfiguredResultDeliveredOnce) {
    VideoAdsConfig config = quick();
    config.result = ShowResult::Skipped;
    VideoAds video(config);
    video.initialize("1", false);
    run(video, 1.6);
    ASSERT_TRUE(video.isReady("video"));
    Results results;
    video.show("video", results.options());
    EXPECT_TRUE(video.isShowing());
    EXPECT_FALSE(video.isReady("video"));  // the next ad loads from now
    ASSERT_TRUE(video.fullscreen());
    EXPECT_EQ(video.fullscreen()->name, "video");
    // The show lasts 2.0 seconds: at 1.9 nothing has been reported, and at 2.1 it has ended and
    // the result is in.
    run(video, 1.9);
    EXPECT_TRUE(results.got.empty());
    run(video, 0.2);
    EXPECT_FALSE(video.isShowing());
    EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Skipped});
    // A further second would reveal a repeated delivery. The placement is ready again because its
    // 0.5 second load began when the show started.
    run(video, 1.0);
    EXPECT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(video.isReady("video"));
}

// The first call settles the result as Failed. The second finds nothing showing, returns false and
// does not replace the result still waiting for delivery.
TEST(VideoAdsTest, EndingAShowDeliversAtTheNextAdvance) {
    VideoAds video(quick());
    video.initialize("1", false);
    run(video, 1.6);
    Results results;
    video.show("video", results.options());
    EXPECT_TRUE(video.endShowing(ShowResult::Failed));
    EXPECT_FALSE(video.endShowing(ShowResult::Finished));  // nothing showing any more
    EXPECT_TRUE(results.got.empty());
    video.advance(kFrame);
    EXPECT_EQ(results.got, std::vector<ShowResult>{ShowResult::Failed});
}

// A refused show still reports through its callback, and not from inside show itself. The refusal
// of the second video leaves the first one playing.
TEST(VideoAdsTest, AShowThatCannotPlayFailsAtTheNextAdvance) {
    VideoAds video(quick());
    Results notInitialised;
    video.show("video", notInitialised.options());
    EXPECT_FALSE(video.isShowing());
    video.advance(kFrame);
    EXPECT_EQ(notInitialised.got, std::vector<ShowResult>{ShowResult::Failed});

    video.initialize("1", false);
    run(video, 1.6);
    Results first, second;
    video.show("video", first.options());
    video.show("", second.options());  // another video is on screen
    video.advance(kFrame);
    EXPECT_EQ(second.got, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(first.got.empty());
}

TEST(VideoAdsTest, NoFillKeepsAPlacementFromBecomingReady) {
    VideoAdsConfig config = quick();
    config.fill = 0.0;
    VideoAds video(config);
    video.initialize("1", false);
    // After the 1.0 of initialising, 9 seconds remain, time for 18 loads of 0.5, so a placement
    // that could fill on a later try would be noticed.
    run(video, 10.0);
    EXPECT_TRUE(video.isInitialized());
    EXPECT_FALSE(video.isReady("video"));

    config.readySeconds = 0.0;  // loads that take no time: one draw per check, no endless loop
    VideoAds instant(config);
    instant.initialize("1", false);
    run(instant, 1.1);
    EXPECT_FALSE(instant.isReady("video"));
}

TEST(VideoAdsTest, TheNetworkBannerShowsOnceLoadedAndHidesWithoutBeingDestroyed) {
    VideoAds video(quick());
    video.showBanner("Banner");
    run(video, 2.0);
    EXPECT_FALSE(video.banner().shown());  // not initialised: nothing
    video.initialize("1", false);
    run(video, 1.1);
    // The banner is asked for again, now that the SDK is initialised, and its position may be set
    // while it is still loading.
    video.showBanner("Banner");
    video.setBannerPosition(VideoBannerPosition::TopCenter);
    run(video, 1.1);
    EXPECT_TRUE(video.banner().shown());
    EXPECT_EQ(video.banner().position, VideoBannerPosition::TopCenter);
    video.hideBanner(false);
    EXPECT_FALSE(video.banner().shown());
    video.showBanner("Banner");
    EXPECT_TRUE(video.banner().shown());  // kept loaded: back at once
}

}  // namespace
}  // namespace ls::sdk
