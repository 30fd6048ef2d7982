#pragma once
// Sound for audio clips without recordings: a clip's `notes` ("C4 E4 G4 E4") played as plucked
// tones. Each note lasts the clip's length shared out among the notes, at most kMaxNoteSeconds,
// and the sequence repeats until the clip's length is filled (a 30 s menu tune of four notes is
// an arpeggio, not four long drones).

#include <string>
#include <string_view>
#include <vector>

namespace ls {

inline constexpr double kMaxNoteSeconds = 0.4;
inline constexpr double kDefaultNoteSeconds = 0.25;  // for clips of no length

struct NoteSequence {
    std::vector<float> frequencies;   // Hz; 0 for a rest ("R" or "-")
    std::vector<std::string> errors;  // tokens that are not notes, as written
};

// Notes are a letter A–G, an optional '#' or 'b', and an octave 0–9 ("A4" = 440 Hz).
NoteSequence parseNotes(std::string_view text);

// The sound of a clip: samples at `sampleRate` (mono, -1..1) that play for `length` seconds,
// over and over when `repeats` (one pass of a note sequence), else once and then silence.
struct ClipSound {
    std::vector<float> samples;
    int sampleRate = 44100;
    double length = 0.0;
    bool repeats = false;

    // The sample at a time into the clip (linear between samples); 0 outside 0..length.
    float at(double seconds) const;
};

ClipSound synthesizeNotes(const NoteSequence& notes, double clipLength, int sampleRate);

}  // namespace ls
