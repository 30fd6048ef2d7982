#pragma once
// What is audible this frame: every playing AudioSource that is active and enabled becomes a
// voice at its volume times the listener's. A clip sounds as its WAV `file` when that loads
// (assets/FILE, then FILE under the content folder), else as its `notes` synthesised.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "platform/data/assets.h"

namespace ls {

class World;

class SoundBank {
public:
    SoundBank(std::filesystem::path contentRoot, int sampleRate)
        : contentRoot_(std::move(contentRoot)), sampleRate_(sampleRate) {}

    // The sound of a clip, made on first use and kept (by clip name) afterwards.
    std::shared_ptr<const ClipSound> sound(const AudioClip& clip);

private:
    std::filesystem::path contentRoot_;
    int sampleRate_;
    std::map<std::string, std::shared_ptr<const ClipSound>, std::less<>> sounds_;
};

void gatherVoices(const World& world, SoundBank& bank, std::vector<VoiceState>& out);

}  // namespace ls
