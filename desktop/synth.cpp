/*
 * Turns note text into frequencies, renders these as decaying tones one after another in a single
 * buffer, and reads such a buffer at any time. The renderer stores one pass of the sequence and
 * sets the repeat flag, which the reader then uses to wrap the time round, so a long clip needs no
 * more memory than its notes.
 */
#include "desktop/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>

namespace ls {

namespace {

// Semitones from C within an octave for the letters C D E F G A B.
int semitoneOf(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

bool parseNote(const std::string& token, float& frequency) {
    if (token == "R" || token == "r" || token == "-") {
        frequency = 0.0f;
        return true;
    }
    // Reading the first character relies on a token that is not empty, which splitting at
    // whitespace ensures.
    std::size_t i = 0;
    int semitone =
        semitoneOf(static_cast<char>(std::toupper(static_cast<unsigned char>(token[i]))));
    if (semitone < 0) return false;
    ++i;
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) {
        // The result may leave 0..11 and still comes out right: B#4 gives 12 and so C5, Cb4 gives
        // -1 and so B3.
        semitone += token[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must remain, so "C", "C10" and "C#" are rejected.
    if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return false;
    int octave = token[i] - '0';
    int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
    // F#3 is (3 + 1) * 12 + 6 = 54, 15 semitones below A4, which gives about 185 Hz.
    frequency = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return true;
}

}  // namespace

NoteSequence parseNotes(std::string_view text) {
    NoteSequence out;
    std::istringstream words{std::string(text)};
    std::string token;
    while (words >> token) {
        float f = 0.0f;
        if (parseNote(token, f)) {
            out.frequencies.push_back(f);
        } else {
            out.errors.push_back(token);
        }
    }
    return out;
}

float ClipSound::at(double seconds) const {
    if (samples.empty() || seconds < 0.0 || seconds >= length) return 0.0f;
    double position = seconds * sampleRate;
    if (repeats) position = std::fmod(position, static_cast<double>(samples.size()));
    auto i = static_cast<std::size_t>(position);
    if (i >= samples.size()) return 0.0f;
    float frac = static_cast<float>(position - static_cast<double>(i));
    float a = samples[i];
    // A repeating sound blends its last sample into its first, so the join is as smooth as any
    // other step; a single pass blends into silence.
    float b = i + 1 < samples.size() ? samples[i + 1] : (repeats ? samples[0] : 0.0f);
    return a + (b - a) * frac;
}

ClipSound synthesizeNotes(const NoteSequence& notes, double clipLength, int sampleRate) {
    ClipSound sound;
    sound.sampleRate = sampleRate;
    const auto count = notes.frequencies.size();
    if (count == 0) {
        sound.length = std::max(clipLength, 0.0);
        return sound;  // nothing to play: silence for the clip's length
    }
    // Four notes in 1 s get 0.25 s each; in 30 s they would get 7.5 s and are held to 0.4 s.
    double noteSeconds = clipLength > 0.0
                             ? std::min(clipLength / static_cast<double>(count), kMaxNoteSeconds)
                             : kDefaultNoteSeconds;
    const auto noteSamples = static_cast<std::size_t>(std::max(1.0, noteSeconds * sampleRate));
    sound.samples.resize(noteSamples * count, 0.0f);
    const double attack = 0.008;
    const double twoPi = 2.0 * std::numbers::pi;
    for (std::size_t n = 0; n < count; ++n) {
        const double f = notes.frequencies[n];
        if (f <= 0.0) continue;
        for (std::size_t s = 0; s < noteSamples; ++s) {
            double t = static_cast<double>(s) / sampleRate;
            // The decay is scaled to the note, so short and long notes alike end at about 3% of
            // full strength.
            double envelope = std::min(1.0, t / attack) * std::exp(-3.5 * t / noteSeconds);
            // The tail fades to nothing so notes join without clicks.
            double tail = std::min(1.0, (noteSeconds - t) / 0.01);
            double tone = std::sin(twoPi * f * t) + 0.3 * std::sin(twoPi * 2 * f * t) +
                          0.1 * std::sin(twoPi * 3 * f * t);
            // The partials sum to at most 1.4, so the peak stays below 0.28 * 1.4 = 0.392.
            sound.samples[n * noteSamples + s] =
                static_cast<float>(0.28 * tone * envelope * std::max(0.0, tail));
        }
    }
    const double pass = static_cast<double>(sound.samples.size()) / sampleRate;
    sound.length = clipLength > 0.0 ? clipLength : pass;
    // Four notes in 30 s make a pass of 1.6 s and repeat; in 1 s the pass fills the clip and plays
    // once.
    sound.repeats = sound.length > pass + noteSeconds * 0.5;  // not for rounding alone
    return sound;
}

}  // namespace ls
