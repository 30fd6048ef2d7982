/*
 * Keeps the playback state of audio sources and one listener volume shared by the whole program.
 * play starts a source's clock at 0, update moves it on by unscaled frame time and wraps or stops
 * it at the clip's end, and disabling the source stops and rewinds it.
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {
namespace {

// NaN needs its own test: it fails both comparisons in std::clamp and would come out unchanged.
float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float listenerVolume = 1.0f;

}  // namespace

void AudioSource::setVolume(float volume) {
    volume_ = clampVolume(volume);
}

void AudioSource::play() {
    if (!clip) return;
    if (!enabled() || !gameObject().activeInHierarchy()) {
        log::warning("{}: cannot play a disabled or inactive audio source", describe());
        return;
    }
    // Playing again while already playing restarts the clip from 0.
    playing_ = true;
    time_ = 0.0;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::setTime(double seconds) {
    const double length = clip ? clip->length : 0.0;
    time_ = std::clamp(seconds, 0.0, length);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    if (!playing_) return;
    if (!clip) {
        stop();
        return;
    }
    time_ += world().time().unscaledDeltaTime;
    const double length = clip->length;
    if (time_ < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot, so the loop does not drift: 2.5 s in a 2 s clip becomes 0.5 s.
        time_ = std::fmod(time_, length);
    } else if (loop) {
        time_ = 0.0;  // a looping clip of no length stays at its start
    } else {
        stop();
    }
}

float AudioListener::volume() {
    return listenerVolume;
}

void AudioListener::setVolume(float volume) {
    listenerVolume = clampVolume(volume);
}

void AudioSource::bind(ClassBuilder<AudioSource>& b) {
    b.field(LS_NAMED(clip))
        .field(LS_NAMED(loop))
        .field(LS_NAMED(playOnAwake))
        .field("volume", &Self::volume, &Self::setVolume)
        .op("Play", &Self::play)
        .op("Stop", &Self::stop)
        .property(LS_NAMED(isPlaying))
        .property(LS_NAMED(time));
}

}  // namespace ls
