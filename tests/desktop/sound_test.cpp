// Note sequences, their synthesis, and the mixer that plays the game's audio sources.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/audio.h"
#include "desktop/sound.h"
#include "desktop/synth.h"

namespace ls {
namespace {

// Checks how note text becomes sound and how the mixer plays it. The note tests pass text through
// parseNotes into synthesizeNotes and read the resulting clip back by time. The mixer tests use
// constant-level clips instead, so that gains and positions can be worked out by hand: setVoices
// gives the whole list of sources, mix advances them, and positionOf tells where one stands. The
// file tests write into a temporary folder and ask SoundBank for clips that name both a WAV file
// and notes.
TEST(Notes, ReadsPitchesAccidentalsRestsAndReportsTheRest) {
    const NoteSequence n = parseNotes("  C4 A4 F#3 Bb2 R - c5 H4 C C44 E#4");
    // Eleven tokens go in. The three bad ones add no frequency, so later notes close up, while the
    // rests R and - each keep a slot as 0. A shorter vector must stop the test here, because the
    // checks below index into it.
    ASSERT_EQ(n.frequencies.size(), 8u);
    EXPECT_NEAR(n.frequencies[0], 261.63f, 0.01f);
    EXPECT_NEAR(n.frequencies[1], 440.0f, 0.01f);
    EXPECT_NEAR(n.frequencies[2], 185.00f, 0.01f);
    EXPECT_NEAR(n.frequencies[3], 116.54f, 0.01f);
    EXPECT_EQ(n.frequencies[4], 0.0f);
    EXPECT_EQ(n.frequencies[5], 0.0f);
    EXPECT_NEAR(n.frequencies[6], 523.25f, 0.01f);
    EXPECT_NEAR(n.frequencies[7], 349.23f, 0.01f);  // E#4 is a spelling of F4
    // Errors keep the order of the input: H is no note letter, C lacks an octave and C44 has one
    // digit too many.
    EXPECT_EQ(n.errors, (std::vector<std::string>{"H4", "C", "C44"}));
}

// Loudest absolute sample in [from, to), read one sample period apart. Going through at() rather
// than the sample array means that repeats and the silence outside a clip are measured too.
float peak(const ClipSound& s, double from, double to) {
    float p = 0.0f;
    for (double t = from; t < to; t += 1.0 / s.sampleRate) p = std::max(p, std::abs(s.at(t)));
    return p;
}

TEST(Notes, AShortClipPlaysItsNotesOnceAcrossItsLength) {
    const ClipSound s = synthesizeNotes(parseNotes("C5 G5"), 0.5, 8000);
    EXPECT_DOUBLE_EQ(s.length, 0.5);
    EXPECT_FALSE(s.repeats);
    // Two notes share 0.5 s, so each half must sound by itself; one peak over the whole clip would
    // miss a lost second note.
    EXPECT_GT(peak(s, 0.0, 0.25), 0.1f);
    EXPECT_GT(peak(s, 0.25, 0.5), 0.1f);
    // The end is exclusive: at exactly 0.5 the clip is already over.
    EXPECT_EQ(s.at(0.5), 0.0f);
    EXPECT_EQ(s.at(-0.1), 0.0f);
}

TEST(Notes, ALongClipRepeatsShortNotesInsteadOfDroning) {
    const ClipSound s = synthesizeNotes(parseNotes("C4 E4 G4 E4"), 30.0, 8000);
    EXPECT_TRUE(s.repeats);
    // Spread over 30 s, four notes would last 7.5 s each. The note length is capped instead and
    // the samples hold a single pass, which at() repeats.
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
    // Both voices play the same 0.5 level, so the sum is 0.5 * 0.5 + 0.5 * 1.0 = 0.75.
    m.setVoices({{1, clip, 0.0, 0.5f, false}, {2, clip, 0.0, 1.0f, false}});
    std::vector<float> out(20, 0.0f);
    m.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.75f);  // both channels
    // The new list replaces the old one, so voice 2 is gone. Position 0.01 is where ten frames at
    // 1000 Hz have brought voice 1, and 0.5 * 4 = 2 has to be limited to 1.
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
    // A negative position stands for an id that has no voice.
    EXPECT_LT(m.positionOf(7), 0.0);
}

TEST(Mixer, AOneShotEndsAndALoopWrapsAround) {
    Mixer m(1000);
    auto clip = flat(0.1, 1000);
    // The different gains show in the sum which voices are still playing.
    m.setVoices({{1, clip, 0.0, 1.0f, false}, {2, clip, 0.0, 0.25f, true}});
    std::vector<float> out(2 * 250, 0.0f);
    m.mix(out.data(), 250);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.625f);   // both, inside the clip
    EXPECT_FLOAT_EQ(out[2 * 200], 0.125f);  // the loop alone, on its third pass
    // 250 frames are 0.25 s, two and a half passes of the 0.1 s clip, so the loop stands near
    // 0.05.
    EXPECT_LT(m.positionOf(2), 0.1);
}

TEST(Mixer, ALoopingSourceJustPastTheWrapIsNoJump) {
    Mixer m(1000);
    auto clip = flat(1.0, 1000);
    m.setVoices({{3, clip, 0.95, 1.0f, true}});
    // The game's clock has wrapped to 0.02 while the mixer is still at 0.95: 0.07 apart.
    m.setVoices({{3, clip, 0.02, 1.0f, true}});
    // Without regard to the wrap the clocks look 0.93 s apart, and the voice would be moved to
    // 0.02.
    EXPECT_NEAR(m.positionOf(3), 0.95, 1e-9);
}

// A mono 16-bit WAV file of `samples` at `rate`.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int rate) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size counts what follows it: 36 bytes of headers plus the samples, so 44 for four
    // samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class ClipFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and root_ can
        // be taken only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lifesim-wav-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "assets" / "audio");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(ClipFiles, AClipPlaysItsWavFileWhenThereIsOne) {
    writeWav(root_ / "assets/audio/beep.wav", {0, 16384, -16384, 32767}, 8000);
    // The bank's rate differs from the file's on purpose: a sound at 8000 with four samples can
    // only have come from the file, not from the notes or the 1.0 s length.
    SoundBank bank(root_, 44100);
    const auto sound = bank.sound({"sfx/beep", 1.0f, "C4", "audio/beep.wav"});
    ASSERT_EQ(sound->samples.size(), 4u);
    EXPECT_EQ(sound->sampleRate, 8000);
    EXPECT_DOUBLE_EQ(sound->length, 4.0 / 8000);
    // 16384 / 32768 = 0.5.
    EXPECT_NEAR(sound->at(1.0 / 8000), 0.5f, 1e-3f);
    EXPECT_EQ(bank.sound({"sfx/beep", 1.0f, "C4", "audio/beep.wav"}), sound) << "made once";
}

TEST_F(ClipFiles, AMissingOrBrokenFileFallsBackToTheNotes) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // bank looks for it.
    std::ofstream(root_ / "assets/audio/broken.wav") << "not a wav";
    SoundBank bank(root_, 8000);
    for (const char* file : {"audio/none.wav", "audio/broken.wav"}) {
        // The name changes with the file, so the second round cannot be answered with the sound
        // made in the first.
        const auto sound = bank.sound({std::string("sfx/") + file, 0.5f, "C5 G5", file});
        EXPECT_DOUBLE_EQ(sound->length, 0.5) << file;
        EXPECT_FALSE(sound->samples.empty()) << file;
    }
}

}  // namespace
}  // namespace ls
