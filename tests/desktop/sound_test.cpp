// Note sequences, their synthesis, and the mixer that plays the game's audio sources.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/audio.h"
#include "desktop/synth.h"

namespace ls {
namespace {

TEST(Notes, ReadsPitchesAccidentalsRestsAndReportsTheRest) {
    const NoteSequence n = parseNotes("  C4 A4 F#3 Bb2 R - c5 H4 C C44 E#4");
    ASSERT_EQ(n.frequencies.size(), 8u);
    EXPECT_NEAR(n.frequencies[0], 261.63f, 0.01f);
    EXPECT_NEAR(n.frequencies[1], 440.0f, 0.01f);
    EXPECT_NEAR(n.frequencies[2], 185.00f, 0.01f);
    EXPECT_NEAR(n.frequencies[3], 116.54f, 0.01f);
    EXPECT_EQ(n.frequencies[4], 0.0f);
    EXPECT_EQ(n.frequencies[5], 0.0f);
    EXPECT_NEAR(n.frequencies[6], 523.25f, 0.01f);
    EXPECT_NEAR(n.frequencies[7], 349.23f, 0.01f);  // E#4 is a spelling of F4
    EXPECT_EQ(n.errors, (std::vector<std::string>{"H4", "C", "C44"}));
}

float peak(const ClipSound& s, double from, double to) {
    float p = 0.0f;
    for (double t = from; t < to; t += 1.0 / s.sampleRate) p = std::max(p, std::abs(s.at(t)));
    return p;
}

TEST(Notes, AShortClipPlaysItsNotesOnceAcrossItsLength) {
    const ClipSound s = synthesizeNotes(parseNotes("C5 G5"), 0.5, 8000);
    EXPECT_DOUBLE_EQ(s.length, 0.5);
    EXPECT_FALSE(s.repeats);
    EXPECT_GT(peak(s, 0.0, 0.25), 0.1f);
    EXPECT_GT(peak(s, 0.25, 0.5), 0.1f);
    EXPECT_EQ(s.at(0.5), 0.0f);
    EXPECT_EQ(s.at(-0.1), 0.0f);
}

TEST(Notes, ALongClipRepeatsShortNotesInsteadOfDroning) {
    const ClipSound s = synthesizeNotes(parseNotes("C4 E4 G4 E4"), 30.0, 8000);
    EXPECT_TRUE(s.repeats);
    EXPECT_NEAR(static_cast<double>(s.samples.size()) / 8000, 4 * kMaxNoteSeconds, 1e-3);
    EXPECT_GT(peak(s, 20.0, 21.6), 0.1f) << "still sounding late in the clip";
    EXPECT_FLOAT_EQ(s.at(0.123), s.at(0.123 + 4 * kMaxNoteSeconds));
}

TEST(Notes, AClipWithoutNotesIsSilentForItsLength) {
    const ClipSound s = synthesizeNotes(parseNotes(""), 2.0, 8000);
    EXPECT_DOUBLE_EQ(s.length, 2.0);
    EXPECT_EQ(peak(s, 0.0, 2.0), 0.0f);
}

// A clip whose every sample is 0.5: what the mixer does to it is easy to read.
std::shared_ptr<const ClipSound> flat(double seconds, int rate) {
    auto s = std::make_shared<ClipSound>();
    s->sampleRate = rate;
    s->length = seconds;
    s->samples.assign(static_cast<std::size_t>(seconds * rate), 0.5f);
    return s;
}

TEST(Mixer, MixesVoicesAtTheirGainAndClips) {
    Mixer m(1000);
    auto clip = flat(1.0, 1000);
    m.setVoices({{1, clip, 0.0, 0.5f, false}, {2, clip, 0.0, 1.0f, false}});
    std::vector<float> out(20, 0.0f);
    m.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.75f);  // both channels
    m.setVoices({{1, clip, 0.01, 4.0f, false}});
    std::fill(out.begin(), out.end(), 0.0f);
    m.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "clipped";
}

TEST(Mixer, KeepsItsOwnPositionUntilTheSourceJumps) {
    Mixer m(1000);
    auto clip = flat(10.0, 1000);
    m.setVoices({{7, clip, 0.0, 1.0f, false}});
    std::vector<float> out(2 * 500, 0.0f);
    m.mix(out.data(), 500);
    EXPECT_NEAR(m.positionOf(7), 0.5, 1e-9);
    // The game's clock says 0.45: close enough, the mixer's finer position stays.
    m.setVoices({{7, clip, 0.45, 1.0f, false}});
    EXPECT_NEAR(m.positionOf(7), 0.5, 1e-9);
    // A seek (or a restart from the top) is taken.
    m.setVoices({{7, clip, 4.0, 1.0f, false}});
    EXPECT_NEAR(m.positionOf(7), 4.0, 1e-9);
    // A source that is no longer listed stops.
    m.setVoices({});
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_LT(m.positionOf(7), 0.0);
}

TEST(Mixer, AOneShotEndsAndALoopWrapsAround) {
    Mixer m(1000);
    auto clip = flat(0.1, 1000);
    m.setVoices({{1, clip, 0.0, 1.0f, false}, {2, clip, 0.0, 0.25f, true}});
    std::vector<float> out(2 * 250, 0.0f);
    m.mix(out.data(), 250);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.625f);   // both, inside the clip
    EXPECT_FLOAT_EQ(out[2 * 200], 0.125f);  // the loop alone, on its third pass
    EXPECT_LT(m.positionOf(2), 0.1);
}

TEST(Mixer, ALoopingSourceJustPastTheWrapIsNoJump) {
    Mixer m(1000);
    auto clip = flat(1.0, 1000);
    m.setVoices({{3, clip, 0.95, 1.0f, true}});
    // The game's clock has wrapped to 0.02 while the mixer is still at 0.95: 0.07 apart.
    m.setVoices({{3, clip, 0.02, 1.0f, true}});
    EXPECT_NEAR(m.positionOf(3), 0.95, 1e-9);
}

}  // namespace
}  // namespace ls
