/*
 * Builds the list of voices to be heard from the world's playing audio sources. Gathering walks
 * the objects and asks the bank for each source's sound; the bank loads or synthesises it on the
 * first request and hands out the same shared samples afterwards, so a first request may read a
 * file in the middle of a gather.
 */
#include "desktop/sound.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/audio.h"

namespace ls {

std::shared_ptr<const ClipSound> SoundBank::sound(const AudioClip& clip) {
    // The name alone is the key: a second clip of the same name gets the first one's sound.
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second;
    auto made = std::make_shared<ClipSound>();
    bool loaded = false;
    if (!clip.file.empty()) {
        std::string why;
        for (const auto& file : {contentRoot_ / "assets" / clip.file, contentRoot_ / clip.file}) {
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            loaded = loadWav(file, *made, why);
            if (!loaded)
                log::warning("audio clip \"{}\": cannot play {}: {}", clip.name, file.string(),
                             why);
            // The first file that exists decides; if it will not load, the notes take over and the
            // other folder is not tried.
            break;
        }
        if (!loaded)
            log::debug("audio clip \"{}\": no file {}; playing its notes", clip.name, clip.file);
    }
    if (!loaded) {
        NoteSequence notes = parseNotes(clip.notes);
        for (const std::string& bad : notes.errors) {
            log::warning("audio clip \"{}\": \"{}\" is not a note (like C4, F#3 or R)", clip.name,
                         bad);
        }
        *made = synthesizeNotes(notes, clip.length, sampleRate_);
    }
    return sounds_.emplace(clip.name, std::move(made)).first->second;
}

void gatherVoices(const World& world, SoundBank& bank, std::vector<VoiceState>& out) {
    out.clear();
    const float listener = AudioListener::volume();
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const AudioSource* s : o.getComponents<AudioSource>()) {
            if (!s->isActiveAndEnabled() || !s->isPlaying() || s->clip == nullptr) continue;
            out.push_back({reinterpret_cast<std::uintptr_t>(s), bank.sound(*s->clip), s->time(),
                           s->volume() * listener, s->loop});
        }
    });
}

}  // namespace ls
