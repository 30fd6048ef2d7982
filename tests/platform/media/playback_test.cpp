/*
 * Steps a world frame by frame to check when sounds and particle effects start, run and stop,
 * without waiting in real time. Audio keeps its pace at a time scale of zero, while a particle
 * effect stands still. The audio tests set up their speaker before go() makes the scene active,
 * because activation is what starts a play-on-awake source. The listener's volume is reached
 * without a world, so one test follows it across scenes and into a second world.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/audio.h"
#include "platform/media/media_system.h"
#include "platform/media/particles.h"

namespace ls {
namespace {

AssetRef<AudioClip> clip(float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = "music/menu";
    c->length = length;
    return c;
}

void runFor(World& world, double seconds) {
    // Adding 0.5 rounds to the nearest frame; a quotient just under a whole number would otherwise
    // lose one.
    const int frames = static_cast<int>(seconds / world.frameTime() + 0.5);
    for (int i = 0; i < frames; ++i) world.step();
}

struct MediaWorld {
    World world;
    std::unique_ptr<Scene> scene = world.newScene("media");
    GameObject& speaker = scene->createRoot("Speaker");
    AudioSource& audio = speaker.addComponent<AudioSource>();
    // Hands the scene over, so it can be called only once; speaker and audio are still used
    // afterwards.
    void go() { world.setActiveSceneNow(std::move(scene)); }
};

TEST(Audio, TheClockRunsInRealTimeAndAClipThatDoesNotLoopStopsAtItsLength) {
    MediaWorld w;
    w.audio.clip = clip(2.0f);
    w.go();
    w.world.setTimeScale(0.0f);  // a paused game: the music goes on
    w.audio.play();
    EXPECT_TRUE(w.audio.isPlaying());
    runFor(w.world, 1.5);
    EXPECT_TRUE(w.audio.isPlaying());
    EXPECT_NEAR(w.audio.time(), 1.5, 0.02);
    runFor(w.world, 0.6);
    EXPECT_FALSE(w.audio.isPlaying());

    w.audio.loop = true;
    w.audio.play();
    // Playing again starts from zero, so 2.5 s of a 2 s loop ends at 0.5.
    runFor(w.world, 2.5);
    EXPECT_TRUE(w.audio.isPlaying());
    EXPECT_NEAR(w.audio.time(), 0.5, 0.02);
    w.audio.stop();
    EXPECT_FALSE(w.audio.isPlaying());
    EXPECT_EQ(w.audio.time(), 0.0);
}

TEST(Audio, PlayOnAwakeFollowsActivationAndAnInactiveSourceDoesNotPlay) {
    MediaWorld w;
    w.audio.clip = clip(10.0f);
    w.audio.playOnAwake = true;
    w.speaker.setActive(false);
    w.go();
    EXPECT_FALSE(w.audio.isPlaying());
    // Emptied so that the message found below can only come from the play() that follows.
    logRecord::clear();
    w.audio.play();
    EXPECT_FALSE(w.audio.isPlaying());
    EXPECT_TRUE(
        logRecord::contains("/Speaker (AudioSource): cannot play a disabled or inactive "
                            "audio source"));
    w.speaker.setActive(true);
    EXPECT_TRUE(w.audio.isPlaying());
    w.speaker.setActive(false);
    EXPECT_FALSE(w.audio.isPlaying());

    w.audio.setVolume(3.0f);
    EXPECT_EQ(w.audio.volume(), 1.0f);
}

TEST(Audio, TheListenerVolumeOutlivesScenesAndANewRunStartsAtFull) {
    {
        MediaWorld w;
        w.world.addSystem<MediaSystem>();
        w.go();
        AudioListener::setVolume(0.5f);
        w.world.setActiveSceneNow(w.world.newScene("next"));
        EXPECT_EQ(AudioListener::volume(), 0.5f);
        // Clamped to 0, and left there so that the 1 read in the next world shows a reset.
        AudioListener::setVolume(-1.0f);
        EXPECT_EQ(AudioListener::volume(), 0.0f);
    }
    World next;
    installMedia(next);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(Particles, PlayAndStopTakeTheEffectsBelowAlongAndAOneShotStopsOnScaledTime) {
    World world;
    auto scene = world.newScene("fx");
    GameObject& smoke = scene->createRoot("Smoke");
    ParticleSystem& outer = smoke.addComponent<ParticleSystem>();
    ParticleSystem& inner = smoke.createChild("Sparks").addComponent<ParticleSystem>();
    outer.loop = false;
    outer.duration = 1.0f;
    world.setActiveSceneNow(std::move(scene));

    outer.play();
    EXPECT_TRUE(outer.isPlaying());
    EXPECT_TRUE(inner.isPlaying());
    world.setTimeScale(0.0f);
    runFor(world, 2.0);
    EXPECT_TRUE(outer.isPlaying());  // no game time has passed
    world.setTimeScale(1.0f);
    runFor(world, 1.1);
    EXPECT_FALSE(outer.isPlaying());
    EXPECT_TRUE(inner.isPlaying());  // loops until stopped
    // The outer effect has already ended by itself, yet stopping it still reaches the child.
    outer.stop();
    EXPECT_FALSE(inner.isPlaying());
}

}  // namespace
}  // namespace ls
