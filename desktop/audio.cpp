/*
 * Plays the game's voices through SDL. The game hands over its full list of voices with setVoices,
 * and SDL's audio thread pulls samples through fill, which has the Mixer add them up. The two
 * threads share the Mixer, which does no locking itself, so AudioOut holds its mutex around both
 * calls. loadWav stands apart and prepares the mono float clips that the Mixer reads.
 */
#include "desktop/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ls {

namespace {

// Distance between two times in a clip, across the wrap for looping clips.
double drift(double a, double b, double length, bool loop) {
    double d = std::abs(a - b);
    // A looping clip's end and start are neighbours: in a 10 s clip, 9.9 and 0.1 differ by 9.8
    // directly but by 0.2 across the seam, and the smaller counts.
    if (loop && length > 0.0) d = std::min(d, length - std::fmod(d, length));
    return d;
}

}  // namespace

// Replaces the whole list, so a voice left out falls silent. Gain and loop come fresh from the
// caller, but a voice with the same id and sound keeps its own position while that is within
// kResyncSeconds of the given time. Jumping to the caller's time on each call would make audible
// skips. A larger gap counts as a seek and also clears finished.
void Mixer::setVoices(const std::vector<VoiceState>& voices) {
    std::vector<Voice> next;
    next.reserve(voices.size());
    for (const VoiceState& v : voices) {
        if (v.sound == nullptr) continue;
        Voice voice{v, v.time, false};
        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& o) {
            return o.state.id == v.id && o.state.sound == v.sound;
        });
        if (old != voices_.end() &&
            drift(old->position, v.time, v.sound->length, v.loop) < kResyncSeconds) {
            voice.position = old->position;
            voice.finished = old->finished;
        }
        next.push_back(std::move(voice));
    }
    voices_ = std::move(next);
}

// Adds to what is in out, so the caller must clear the buffer first. Frames are interleaved
// stereo, with the same sample in both channels. Clamping waits until the voices are summed, since
// clamping earlier would change the mix.
void Mixer::mix(float* out, int frames) {
    const double step = 1.0 / sampleRate_;
    for (Voice& v : voices_) {
        const ClipSound& sound = *v.state.sound;
        if (v.finished || sound.length <= 0.0) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= sound.length) {
                if (!v.state.loop) {
                    v.finished = true;
                    break;
                }
                // The remainder keeps the overshoot, so a loop stays in time: 2.5 s into a 2 s
                // clip continues at 0.5 s.
                v.position = std::fmod(v.position, sound.length);
            }
            float s = sound.at(v.position) * v.state.gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            v.position += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

double Mixer::positionOf(std::uintptr_t id) const {
    for (const Voice& v : voices_) {
        if (v.state.id == id) return v.position;
    }
    return -1.0;
}

// Converts to mono float at the file's own rate. On failure it returns false with error set and
// leaves sound untouched.
bool loadWav(const std::filesystem::path& file, ClipSound& sound, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &wav, &data, &bytes) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) <
        0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a conversion len_cvt is not filled in, and the input size holds. One second of
    // 16-bit stereo at 44100 Hz is 176400 bytes and becomes 44100 floats.
    const std::size_t converted = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    sound.samples.resize(converted / sizeof(float));
    std::memcpy(sound.samples.data(), buffer.data(), sound.samples.size() * sizeof(float));
    sound.sampleRate = wav.freq;
    sound.length = static_cast<double>(sound.samples.size()) / wav.freq;
    sound.repeats = false;
    return true;
}

namespace {

bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// Whether some sound output is there to try: a sound server's socket, or a sound card. Without
// one SDL would still try every driver, and ALSA writes a screenful of errors on the way.
bool soundOutputLikely() {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d != nullptr && *d != '\0') return true;
    if (const char* p = std::getenv("PULSE_SERVER"); p != nullptr && *p != '\0') return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
        const std::filesystem::path dir(run);
        if (pathExists(dir / "pulse" / "native") || pathExists(dir / "pipewire-0")) return true;
    }
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<AudioOut> AudioOut::open(std::string& error) {
    if (!soundOutputLikely()) {
        error = "no sound server and no sound card";
        return nullptr;
    }
    std::unique_ptr<AudioOut> a(new AudioOut());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Set once SDL's audio is up, so that the destructor, which also runs on the early returns
    // below, shuts down just what was started.
    a->started_ = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOut::fill;
    want.userdata = a.get();
    // Only the rate may differ from the request; fill and mix rely on float stereo.
    a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (a->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    a->sampleRate_ = have.freq;
    a->mixer_ = std::make_unique<Mixer>(have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    a->driver_ = driver != nullptr ? driver : "?";
    // The device opens paused, so the callback cannot run before mixer_ exists.
    SDL_PauseAudioDevice(a->device_, 0);
    return a;
}

AudioOut::~AudioOut() {
    // Closing the device first ends the callbacks while the mixer and mutex still exist.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::setVoices(const std::vector<VoiceState>& voices) {
    std::lock_guard lock(mutex_);
    mixer_->setVoices(voices);
}

std::string AudioOut::description() const {
    return driver_ + ", " + std::to_string(sampleRate_) + " Hz";
}

void AudioOut::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* a = static_cast<AudioOut*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    std::lock_guard lock(a->mutex_);
    // A stereo float frame is 8 bytes, so 8192 bytes make 1024 frames.
    a->mixer_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace ls
