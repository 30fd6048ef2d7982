#pragma once
// Sound output: the playing audio sources of each frame become voices of a mixer that SDL's
// audio thread pulls from. The game's sources own their time; the mixer keeps its own finer
// position and takes the source's only when the two disagree (a seek, a restart).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/synth.h"

namespace ls {

struct VoiceState {
    std::uintptr_t id = 0;  // which source: stays the same while it plays
    std::shared_ptr<const ClipSound> sound;
    double time = 0.0;  // seconds into the clip, as the source reports it
    float gain = 1.0f;  // source volume × listener volume
    bool loop = false;
};

class Mixer {
public:
    // How far the source's time may drift from the mixer's before the mixer jumps to it.
    static constexpr double kResyncSeconds = 0.2;

    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    // The voices that play from now on; those not named stop.
    void setVoices(const std::vector<VoiceState>& voices);
    // Adds `frames` stereo frames of every voice into `out` (interleaved L R), clipped to -1..1.
    void mix(float* out, int frames);
    std::size_t voiceCount() const { return voices_.size(); }
    // The mixer's own position in a voice's clip, or -1 when that source has no voice.
    double positionOf(std::uintptr_t id) const;

private:
    struct Voice {
        VoiceState state;
        double position = 0.0;
        bool finished = false;
    };
    int sampleRate_;
    std::vector<Voice> voices_;
};

// A WAV file as a clip's sound (mono, at the file's rate); false with `error` saying why.
bool loadWav(const std::filesystem::path& file, ClipSound& sound, std::string& error);

// The audio device. Null from open() when there is none; the game then runs silent.
class AudioOut {
public:
    static std::unique_ptr<AudioOut> open(std::string& error);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    int sampleRate() const { return sampleRate_; }
    void setVoices(const std::vector<VoiceState>& voices);
    std::string description() const;

private:
    AudioOut() = default;
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    int sampleRate_ = 44100;
    std::string driver_;
    std::mutex mutex_;
    std::unique_ptr<Mixer> mixer_;
    bool started_ = false;
};

}  // namespace ls
