// The music notation: the award tune, pitches, lengths, octaves and tempo.
#include "music.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> pitches(const MusicScore& score) {
    std::vector<int> out;
    for (const Note& n : score.notes) out.push_back(n.hertz);
    return out;
}

double lengthOf(const Note& n) { return n.soundSeconds + n.silentSeconds; }

}  // namespace

TEST(Music, TheAwardTunePlaysInTheBackgroundAtTempo180) {
    MusicScore score = parseMusic("MBT180O2C8E8MNG4G4G4G4G4.>C8MN<G4");
    EXPECT_TRUE(score.background);
    EXPECT_EQ(pitches(score), (std::vector<int>{262, 330, 392, 392, 392, 392, 392, 523, 392}));
    // An eighth at 180 quarters a minute lasts 1/6 s and sounds for 7/8 of it.
    const Note& c8 = score.notes[0];
    EXPECT_NEAR(c8.soundSeconds, 7.0 / 48, 1e-9);
    EXPECT_NEAR(c8.silentSeconds, 1.0 / 48, 1e-9);
    EXPECT_NEAR(lengthOf(score.notes[2]), 1.0 / 3, 1e-9);  // a quarter
    EXPECT_NEAR(lengthOf(score.notes[6]), 0.5, 1e-9);      // the dotted quarter
    EXPECT_NEAR(score.notes[6].soundSeconds, 0.5 * 7 / 8, 1e-9);
    EXPECT_NEAR(lengthOf(score.notes[7]), 1.0 / 6, 1e-9);
}

TEST(Music, PitchesFollowTheReferenceOctave) {
    EXPECT_EQ(notePitch(6, 0), 4186);
    EXPECT_EQ(notePitch(6, 11), 7902);
    EXPECT_EQ(notePitch(2, 0), 262);  // middle C
    EXPECT_EQ(notePitch(2, 9), 440);  // A
    EXPECT_EQ(notePitch(4, 9), 1760);
    EXPECT_EQ(notePitch(0, 0), 65);    // 4186 / 64 = 65.4
    EXPECT_EQ(notePitch(0, 11), 123);  // 7902 / 64 = 123.5 rounds up
}

TEST(Music, CasesOfTheNotation) {
    struct Case {
        const char* music;
        std::vector<int> hertz;
        double firstLength;  // seconds, sounding and silent together
        bool background;
    };
    const Case cases[] = {
        // Defaults: octave 4, quarter notes, tempo 120 (a quarter is 0.5 s).
        {"C", {1047}, 0.5, false},
        {"A", {1760}, 0.5, false},
        {"c2", {1047}, 1.0, false},  // lower case; a half note
        {"C1", {1047}, 2.0, false},  // a whole note
        {"C4..", {1047}, 0.5 * 1.5 * 1.5, false},
        {"T60C", {1047}, 1.0, false},
        {"T60TC", {1047}, 1.0, false},               // a T without a number changes nothing
        {"O2CO9CO0C", {262, 4186, 65}, 0.5, false},  // octaves clamp to 0..6
        {"O6>C", {4186}, 0.5, false},                // > stops at 6
        {"O0<<C", {65}, 0.5, false},                 // < stops at 0
        {"O2>C<<C", {523, 131}, 0.5, false},
        {"O2C#D-E+", {277, 277, 349}, 0.5, false},
        {"O2B#", {523}, 0.5, false},   // a sharp B is the next octave's C
        {"O2C99", {262}, 0.5, false},  // a length out of range keeps the default
        {"L8C", {1047}, 0.25, false},
        {"C P4 C", {1047, 0, 1047}, 0.5, false},
        {"XZC!", {1047}, 0.5, false},           // unknown characters are skipped
        {"MBC MFC", {1047, 1047}, 0.5, false},  // the last of MB and MF wins
        {"MB", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        MusicScore score = parseMusic(c.music);
        EXPECT_EQ(pitches(score), c.hertz);
        EXPECT_EQ(score.background, c.background);
        if (!score.notes.empty()) {
            EXPECT_NEAR(lengthOf(score.notes[0]), c.firstLength, 1e-9);
        }
    }
}

TEST(Music, ArticulationSetsTheSoundingPart) {
    struct Case {
        const char* music;
        double sounding;  // of a 0.5 s quarter
    };
    const Case cases[] = {{"C", 0.4375}, {"MNC", 0.4375}, {"MLC", 0.5}, {"MSC", 0.375}, {"MSMNC", 0.4375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        MusicScore score = parseMusic(c.music);
        ASSERT_EQ(score.notes.size(), 1u);
        EXPECT_NEAR(score.notes[0].soundSeconds, c.sounding, 1e-9);
        EXPECT_NEAR(score.notes[0].silentSeconds, 0.5 - c.sounding, 1e-9);
    }
}
