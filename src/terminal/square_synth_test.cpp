// The square-wave synthesis: pitch, duration, tones in sequence, the
// background tune with its gaps, and the two voices sharing one output.
#include "square_synth.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 48000;

std::vector<int16_t> render(SquareSynth& synth, long frames) {
    // The fill value is neither zero nor plus or minus kAmplitude, so a sample that the synth
    // fails to write cannot pass for silence.
    std::vector<int16_t> out(frames, 1234);
    synth.render(out.data(), frames);
    return out;
}

// The frequency heard in samples [from, to): level changes per second / 2.
double hertzIn(const std::vector<int16_t>& s, long from, long to) {
    int changes = 0;
    // Starting one past `from` keeps the jump from the preceding segment out of the count.
    for (long i = from + 1; i < to; ++i)
        if (s[i] != s[i - 1]) ++changes;
    // A period has two level changes, and the one at the window's edge is missed: 1000 Hz over
    // 4800 samples gives 199 changes, so 995 Hz, which is why the checks allow a tolerance.
    return changes / 2.0 * kRate / (to - from);
}

bool silent(const std::vector<int16_t>& s, long from, long to) {
    for (long i = from; i < to; ++i)
        if (s[i] != 0) return false;
    return true;
}

}  // namespace

TEST(SquareSynth, ATonePlaysItsPitchForItsDurationThenSilence) {
    SquareSynth synth(kRate);
    synth.queueTone(1000, 0.1);
    auto s = render(synth, 6000);
    EXPECT_NEAR(hertzIn(s, 0, 4800), 1000, 15);
    EXPECT_EQ(s[0], SquareSynth::kAmplitude);
    EXPECT_EQ(s[24], -SquareSynth::kAmplitude);  // half of 48 samples a period
    EXPECT_NE(s[4799], 0);
    EXPECT_TRUE(silent(s, 4800, 6000));
    EXPECT_TRUE(synth.idle());
}

TEST(SquareSynth, SuccessiveTonesFollowEachOther) {
    SquareSynth synth(kRate);
    synth.queueTone(500, 0.05);
    synth.queueTone(2000, 0.05);
    synth.queueTone(0, 0.05);  // a rest keeps its place
    synth.queueTone(1000, 0.05);
    // Each tone lasts 2400 frames; the fifth stretch shows that nothing follows the last one.
    auto s = render(synth, 2400 * 5);
    EXPECT_NEAR(hertzIn(s, 0, 2400), 500, 15);
    EXPECT_NEAR(hertzIn(s, 2400, 4800), 2000, 25);
    EXPECT_TRUE(silent(s, 4800, 7200));
    EXPECT_NEAR(hertzIn(s, 7200, 9600), 1000, 15);
    EXPECT_TRUE(silent(s, 9600, 12000));
}

TEST(SquareSynth, ATuneSoundsEachNoteAndItsGap) {
    SquareSynth synth(kRate);
    // The zero gap adds no segment, so the second note runs from 7200 to 12000 and the tune ends
    // there.
    synth.playTune({{440, 0.1, 0.05}, {880, 0.1, 0}});
    auto s = render(synth, 14400);
    EXPECT_NEAR(hertzIn(s, 0, 4800), 440, 15);
    EXPECT_TRUE(silent(s, 4800, 7200));
    EXPECT_NEAR(hertzIn(s, 7200, 12000), 880, 15);
    EXPECT_TRUE(silent(s, 12000, 14400));
}

TEST(SquareSynth, ANewTuneReplacesTheOldAndStopSilencesIt) {
    SquareSynth synth(kRate);
    synth.playTune({{440, 1.0, 0}});
    // Uses up 4800 of the note's 48000 frames, leaving plenty to be dropped.
    render(synth, 4800);
    synth.playTune({{1000, 1.0, 0}});  // the rest of the first tune is gone
    auto s = render(synth, 4800);
    EXPECT_NEAR(hertzIn(s, 0, 4800), 1000, 15);
    synth.stopTune();
    EXPECT_TRUE(synth.idle());
    EXPECT_TRUE(silent(render(synth, 4800), 0, 4800));
}

TEST(SquareSynth, AToneSoundsOverTheTuneWhichGoesOn) {
    SquareSynth synth(kRate);
    synth.playTune({{440, 0.2, 0}, {880, 0.2, 0}});
    synth.queueTone(2000, 0.1);
    auto s = render(synth, 19200);
    EXPECT_NEAR(hertzIn(s, 0, 4800), 2000, 25);
    // Both queues advance on every frame, so the tone hides the first 4800 frames of the 440 Hz
    // note without delaying it; a paused tune would hold 440 Hz until 14400.
    EXPECT_NEAR(hertzIn(s, 4800, 9600), 440, 15);
    EXPECT_NEAR(hertzIn(s, 9600, 19200), 880, 15);
}
