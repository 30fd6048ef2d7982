#pragma once
// Audio state: sources playing clips and the global listener volume. Headless runs keep the state
// and the playback clock; the desktop makes it audible from what it reads here (clip, time,
// volume, playing, the listener volume).
//
// The playback clock runs in real (unscaled) time, as sound does: music goes on under a paused
// game. A clip that does not loop stops at its length; a looping one wraps around.

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class AudioSource : public Component {
public:
    LS_BINDABLE(AudioSource);
    AssetRef<AudioClip> clip;
    bool loop = false;
    // Plays whenever the source becomes active and enabled (off unless the scene says so).
    bool playOnAwake = false;

    float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);

    // From the start of the clip. Does nothing without a clip; warns when the source is not
    // active and enabled.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    double time() const { return time_; }
    void setTime(double seconds);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    double time_ = 0.0;
};

// The listener's volume: one global setting (0..1) that survives scene loads. Adding a
// MediaSystem to a new World puts it back to 1.
class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
};

}  // namespace ls
