// The Compute Scores screen on the headless console: whole pupils typed in
// and scored on a small fixture of tables, refusals, the award and its tune,
// leaving with Esc, and golden screens of the empty and the finished frame.
#include "compute_scores.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "golden.h"
#include "headless_console.h"
#include "images.h"
#include "music.h"
#include "screen_text.h"
#include "table_cells.h"

namespace {

// The tests compare notes after parseMusic, so this string counts by what it parses to, not by its
// spelling.
constexpr const char* kAwardTune = "MBT180O2C8E8MNG4G4G4G4G4.>C8MN<G4";
// The ages pick the fixture's table cells and also stand as the typed "10" and "12" in the entry
// lists below, so change both together or the pupils miss their cells.
constexpr int kGirlAge = 10, kBoyAge = 12;
const Key kEsc{27, Scan::Esc};

// Girl, age 10: 60 + 50 + 40 + 50 + 50 = 250 with a shuttle run of 1:05, 249
// with 1:06. Boy, age 12: 30 + 20 + 10 + 5 + 100 = 165.
void fillFixture(ScoreTables& t) {
    sitUpsCell(t, kGirl, kGirlAge, 30) = 60;
    pushUpsCell(t, kGirl, kGirlAge, 20) = 50;
    // Typed as "510", feet then inches. The 5'0 cell next to it holds a different score, 33, so a
    // jump looked up with the wrong inches shows in the points.
    longJumpCell(t, kGirl, kGirlAge, 5, 10) = 40;
    longJumpCell(t, kGirl, kGirlAge, 5, 0) = 33;
    pullUpsCell(t, kGirl, kGirlAge, 5) = 50;
    shuttleRunCell(t, kGirl, kGirlAge, 1, 5) = 50;
    shuttleRunCell(t, kGirl, kGirlAge, 1, 6) = 49;
    // 100 push-ups lie beyond the ordinary girls' range of 1 to 60, so a score of 77 can come from
    // nowhere but this modified table.
    modPushUpsCell(t, kGirlAge, 100) = 77;
    sitUpsCell(t, kBoy, kBoyAge, 40) = 30;
    pushUpsCell(t, kBoy, kBoyAge, 30) = 20;
    longJumpCell(t, kBoy, kBoyAge, 6, 0) = 10;
    pullUpsCell(t, kBoy, kBoyAge, 10) = 5;
    shuttleRunCell(t, kBoy, kBoyAge, 0, 48) = 100;
    // A negative score, kept apart from the cells kBoy165 uses; NegativeCellsSubtract types the 3
    // sit-ups that reach it.
    sitUpsCell(t, kBoy, kBoyAge, 3) = -5;
}

// Gender, age, sit-ups, push-ups, long jump, pull-ups, shuttle run.
const std::vector<std::string> kGirl250 = {"1", "10", "30", "20", "510", "5", "105"};
// Differs from kGirl250 in the shuttle run alone: 60 + 50 + 40 + 50 = 200, and 49 for 1:06 leaves
// the total one point short of the award.
const std::vector<std::string> kGirl249 = {"1", "10", "30", "20", "510", "5", "106"};
// "6" is a jump of 6 feet 0 inches, and "048" a run of 0 minutes 48 seconds.
const std::vector<std::string> kBoy165 = {"2", "12", "40", "30", "6", "10", "048"};

// The console must be declared before the program, which is built on it. Tests queue their keys
// first and then run the screen, which plays the whole script in one call; the console keeps its
// last state for the checks.
struct ComputeScoresTest : testing::Test {
    HeadlessConsole hc;
    Program program{hc.console};

    void SetUp() override { fillFixture(program.tables); }

    // The carriage return ends the field, so an empty entry is Enter alone: it skips an event but
    // is refused for gender and age.
    void enter(const std::string& entry) { hc.backend.typeText(entry + "\r"); }
    void enterPupil(const std::vector<std::string>& entries) {
        for (const auto& e : entries) enter(e);
    }
    void nextPupil() { hc.backend.typeText(" "); }
    // Runs the screen until the script ends, leaving it as it waits.
    void runUntilExhausted() { EXPECT_THROW(runComputeScores(program), ScriptExhausted); }
    // Esc goes behind whatever is already queued. The screen must return by itself, without
    // ScriptExhausted, and scriptDone shows that it left no key unread.
    void runToEsc() {
        hc.backend.type(kEsc);
        runComputeScores(program);
        EXPECT_TRUE(hc.backend.scriptDone());
    }

    std::string text(int row, int column, int length) const { return screenText(hc.console, row, column, length); }
    uint8_t attr(int row, int column) const { return hc.console.cellAt(row, column).attr; }
    // Five columns, with the first kept for a sign: 60 reads " 60  " and -5 reads "-5   ". An
    // event without points reads as five blanks.
    std::string points(int row) const { return text(row, 54, 5); }
    std::string total() const { return text(22, 58, 5); }
    std::string verdict() const { return text(22, 41, 3); }
    std::string panel() const { return text(7, 22, 13) + "|" + text(8, 22, 13); }

    // Tones as (hertz, ticks); background tunes as (-1, note count).
    std::vector<std::pair<int, int>> sounds() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : hc.sound.events) {
            // Seconds become whole ticks. Adding 0.5 before the cast rounds to the nearest tick,
            // so a tone stored as 4.99 ticks still counts as 5.
            if (e.kind == SoundEvent::Tone)
                out.emplace_back(e.hertz, static_cast<int>(e.seconds * kTicksPerSecond + 0.5));
            else if (e.kind == SoundEvent::Background)
                out.emplace_back(-1, static_cast<int>(e.notes.size()));
        }
        return out;
    }
    // A refusal is a 500 hertz tone followed directly by a 400 hertz one, 5 ticks each; other
    // sounds are passed over.
    int refusals() const {
        int n = 0;
        auto s = sounds();
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number when no
        // sound was made.
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == std::pair{500, 5} && s[i + 1] == std::pair{400, 5}) ++n;
        return n;
    }
    // Cells of the frame's rectangle that differ from the frame image.
    int frameDifferences() const {
        // The image is stored row by row from index 0, while the screen counts from 1; the image's
        // first cell belongs at row 4, column 20.
        DecodedImage frame = decodePackedImage(computeScoresFrameImage);
        int n = 0;
        for (int r = 0; r < frame.height; ++r)
            for (int c = 0; c < frame.width; ++c)
                n += hc.console.cellAt(4 + r, 20 + c) != frame.cells[r * frame.width + c];
        return n;
    }
    int tunes() const {
        int n = 0;
        for (const auto& e : hc.sound.events)
            if (e.kind == SoundEvent::Background) {
                // Checks the notes of each background tune as it counts, so a wrong tune fails the
                // test even when the number of tunes is right.
                EXPECT_EQ(e.notes, parseMusic(kAwardTune).notes);
                ++n;
            }
        return n;
    }
};

// With no keys queued the script ends at the first wait, so this is the screen as it asks for the
// gender, cursor in the field.
TEST_F(ComputeScoresTest, EmptyFrameGolden) {
    runUntilExhausted();
    EXPECT_EQ(panel(), "<1>=GIRL     |<2>=BOY      ");
    EXPECT_EQ(hc.console.cursorRow(), 8);
    EXPECT_EQ(hc.console.cursorColumn(), 42);
    EXPECT_TRUE(matchesGolden(hc.console, "compute_scores_empty.txt"));
}

TEST_F(ComputeScoresTest, GirlWithEveryEventEarnsTheAwardAndTheTune) {
    program.settings.awardMusic.set(true);
    enterPupil(kGirl250);
    runUntilExhausted();
    EXPECT_EQ(text(8, 40, 4), "GIRL");
    EXPECT_EQ(text(8, 54, 4), "  10");
    EXPECT_EQ(points(12), " 60  ");
    EXPECT_EQ(points(14), " 50  ");
    EXPECT_EQ(text(16, 40, 4), "5'10");
    EXPECT_EQ(points(16), " 40  ");
    EXPECT_EQ(points(18), " 50  ");
    EXPECT_EQ(text(20, 40, 4), "1:05");
    EXPECT_EQ(points(20), " 50  ");
    EXPECT_EQ(total(), " 250 ");
    EXPECT_EQ(verdict(), "YES");
    // The blinking bit is added to the yellow foreground for YES; the NO at 249 points has the
    // same colours without it.
    EXPECT_EQ(attr(22, 41), makeAttribute(Colour::Yellow + Colour::Blinking, Colour::Red));
    EXPECT_EQ(text(5, 28, 28), "PRESS ANY KEY FOR NEXT SCORE");
    EXPECT_EQ(panel(), std::string(13, ' ') + "|" + std::string(13, ' '));
    EXPECT_EQ(tunes(), 1);
    EXPECT_EQ(refusals(), 0);
    EXPECT_TRUE(matchesGolden(hc.console, "compute_scores_finished.txt"));
}

TEST_F(ComputeScoresTest, AwardTuneOnlyWhenTheMusicSettingIsOn) {
    enterPupil(kGirl250);  // music off: YES without the tune
    runUntilExhausted();
    EXPECT_EQ(verdict(), "YES");
    EXPECT_EQ(tunes(), 0);

    program.settings.awardMusic.set(true);
    // The sound log outlives a run, so it is emptied here to make tunes() count the second run
    // alone.
    hc.sound.events.clear();
    enterPupil(kGirl249);  // music on, 249: no award, no tune
    runUntilExhausted();
    EXPECT_EQ(total(), " 249 ");
    EXPECT_EQ(verdict(), "NO ");
    EXPECT_EQ(attr(22, 41), makeAttribute(Colour::Yellow, Colour::Red));
    EXPECT_EQ(tunes(), 0);
}

TEST_F(ComputeScoresTest, EachAwardStartsTheTuneAfresh) {
    program.settings.awardMusic.set(true);
    enterPupil(kGirl250);
    nextPupil();
    enterPupil(kGirl250);
    runUntilExhausted();
    EXPECT_EQ(tunes(), 2);
}

// The modified tables are switched on, yet the boy's 30 push-ups must still earn the 20 points of
// his ordinary table, or the total would not be 165.
TEST_F(ComputeScoresTest, BoyScoresOnHisTables) {
    program.settings.modifiedTables.set(true);
    enterPupil(kBoy165);
    runUntilExhausted();
    EXPECT_EQ(text(8, 41, 4), "BOY ");
    EXPECT_EQ(text(8, 54, 4), "  12");
    EXPECT_EQ(text(16, 40, 4), "6'  ");
    EXPECT_EQ(points(20), " 100 ");
    EXPECT_EQ(total(), " 165 ");
    EXPECT_EQ(verdict(), "NO ");
}

// With no points at all the total stays blank instead of showing 0, but the verdict is still
// given.
TEST_F(ComputeScoresTest, EmptyEventsAreSkipped) {
    enterPupil({"1", "10", "", "", "", "", ""});
    runUntilExhausted();
    for (int row : {12, 14, 16, 18, 20}) EXPECT_EQ(points(row), "     ") << row;
    EXPECT_EQ(total(), "     ");
    EXPECT_EQ(verdict(), "NO ");
    EXPECT_EQ(refusals(), 0);
}

// 3 sit-ups give -5 and 30 push-ups give 20, so the total is 15.
TEST_F(ComputeScoresTest, NegativeCellsSubtract) {
    enterPupil({"2", "12", "3", "30", "", "", ""});
    runUntilExhausted();
    EXPECT_EQ(points(12), "-5   ");
    EXPECT_EQ(total(), " 15  ");
}

// Ages 4 and 20 fall just outside the accepted range, "5." passes as 5, and 18 and 19 are shown as
// words.
TEST_F(ComputeScoresTest, RefusedGenderAndAgeSoundTwoTonesAndAskAgain) {
    struct Case {
        std::vector<std::string> entries;  // refused ones, then accepted ones
        int refused;
        const char* ageShown;
    } cases[] = {
        {{"3", "0", "-", ".", "", "1", "10"}, 5, "  10"},
        {{"2", "4", "20", "", "5."}, 3, "  5 "},
        {{"2", "18"}, 0, "Coll"},
        {{"2", "19"}, 0, "Meet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.entries));
        hc.sound.events.clear();
        for (const auto& e : c.entries) enter(e);
        runUntilExhausted();
        EXPECT_EQ(refusals(), c.refused);
        // Two sounds for each refusal and no more, so accepted entries must be silent.
        EXPECT_EQ(sounds().size(), 2u * c.refused);
        EXPECT_EQ(text(8, 54, 4), c.ageShown);
        EXPECT_EQ(panel(), "Boys=3-101   |Girls=2-100  ");  // asking for sit-ups now
    }
}

TEST_F(ComputeScoresTest, RefusedEventKeepsEarlierPointsAndAsksAgain) {
    enterPupil({"1", "10", "30", "61"});  // 61 push-ups: past the girls' table
    runUntilExhausted();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(points(12), " 60  ");
    // The total is brought up to date after each scored event, not just at the end, and the
    // refused 61 adds nothing to it.
    EXPECT_EQ(total(), " 60  ");
    EXPECT_EQ(text(14, 40, 3), "   ");  // the field is asked again, empty
    EXPECT_EQ(hc.console.cursorRow(), 14);
}

// A word of 1 sets the cases apart: banner and panel treat it as on, as they do -1, yet 100
// push-ups are refused because the modified table needs exactly -1.
TEST_F(ComputeScoresTest, ModifiedTablesForGirlsOnlyWhenTheWordIsMinusOne) {
    struct Case {
        int16_t word;
        const char* banner;
        int bannerColumn;
        int gender;
        const char* pushUpsPanel;
        bool hundredAccepted;
    } cases[] = {
        {-1, " USING MODIFIED TABLES ", 31, kGirl, "4-150 Reps   ", true},
        {1, " USING MODIFIED TABLES ", 31, kGirl, "4-150 Reps   ", false},
        {0, " NOT USING MODIFIED TABLES ", 29, kGirl, "1-60 Reps    ", false},
        {-1, " USING MODIFIED TABLES ", 31, kBoy, "1-60 Reps    ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " gender " << c.gender);
        // Built from the raw word because set(true) stores -1 and could not produce the 1.
        program.settings.modifiedTables = Setting::fromWord(c.word);
        const std::vector<std::string> upToPushUps = {std::to_string(c.gender),
                                                      std::to_string(c.gender == kGirl ? kGirlAge : kBoyAge), ""};
        // Typed twice in each case: the first run stops at the push-ups field so the panel can be
        // read, and the second starts the screen over and goes on to enter 100. The empty last
        // entry skips the sit-ups.
        enterPupil(upToPushUps);
        runUntilExhausted();
        EXPECT_EQ(text(2, c.bannerColumn, static_cast<int>(std::string(c.banner).size())), c.banner);
        EXPECT_EQ(panel(), std::string(c.pushUpsPanel) + "|" + std::string(13, ' '));

        hc.sound.events.clear();
        enterPupil(upToPushUps);
        enter("100");
        runUntilExhausted();
        EXPECT_EQ(refusals(), c.hundredAccepted ? 0 : 1);
        if (c.hundredAccepted) {
            EXPECT_EQ(points(14), " 77  ");
        }
    }
}

// The first pupil jumps 5'10 for 40 points. If those inches carried over, the second pupil's plain
// "5" would score 40 again instead of the 33 for 5'0.
TEST_F(ComputeScoresTest, LongJumpOfFiveIsFiveFeetWhateverCameBefore) {
    enterPupil(kGirl250);
    nextPupil();
    enterPupil({"1", "10", "", "", "5"});
    runUntilExhausted();
    EXPECT_EQ(text(16, 40, 4), "5'  ");
    EXPECT_EQ(points(16), " 33  ");
    EXPECT_EQ(total(), " 33  ");  // a new pupil starts from 0
}

// The F1 is used up by the prompt and the "2" reaches the new pupil's gender field, so the screen
// ends up asking for the age with the title and a blank total back in place.
TEST_F(ComputeScoresTest, KeysTypedAheadStartTheNextPupil) {
    enterPupil(kBoy165);
    hc.backend.type(0, Scan::F1);  // an extended key counts as one key
    enter("2");
    runUntilExhausted();
    EXPECT_EQ(text(8, 41, 4), "BOY ");
    EXPECT_EQ(text(5, 28, 28), "       COMPUTE SCORES       ");
    EXPECT_EQ(total(), "     ");
    EXPECT_EQ(panel(), "18=College   |19=Meet      ");
}

TEST_F(ComputeScoresTest, EscLeavesFromAFieldAtOnce) {
    program.settings.glittering.set(true);
    enterPupil({"1", "10", "30"});
    runToEsc();
    EXPECT_FALSE(program.tools.glitterA.active);
    EXPECT_EQ(points(12), " 60  ");  // left as it stood; the main menu clears it
}

// Unlike Esc in a field, Esc at the prompt first puts back the empty frame, so the finished
// pupil's scores are gone when the screen returns.
TEST_F(ComputeScoresTest, EscAfterAPupilLeavesOnAnEmptyFrame) {
    enterPupil(kGirl250);
    runToEsc();
    EXPECT_EQ(frameDifferences(), 0);
    EXPECT_EQ(text(5, 28, 28), "       COMPUTE SCORES       ");
    EXPECT_EQ(attr(5, 28), makeAttribute(Colour::Yellow, Colour::Red));
}

TEST_F(ComputeScoresTest, GlitterFieldAAroundTheFrame) {
    program.settings.glittering.set(true);
    runUntilExhausted();
    const GlitterField& a = program.tools.glitterA;
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.step, 111);
    EXPECT_EQ(a.reload, 2);
    EXPECT_EQ(std::vector<int>({a.region.top, a.region.left, a.region.bottom, a.region.right}),
              std::vector<int>({1, 1, 25, 80}));
    EXPECT_EQ(
        std::vector<int>({a.protectedRect.top, a.protectedRect.left, a.protectedRect.bottom, a.protectedRect.right}),
        std::vector<int>({2, 19, 25, 65}));
    EXPECT_FALSE(program.tools.glitterB.active);

    // The field sparkles outside its protected rectangle and never inside it.
    const CellArray glittering = hc.console.cells();
    // A second run without glitter gives the plain screen to compare with. The reference a still
    // points at the live field, so the checks below rely on this run leaving its protected
    // rectangle as it was.
    program.settings.glittering.set(false);
    runUntilExhausted();
    int outside = 0;
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) {
            // Turns a row and column counted from 1 into an index counted from 0: row 1, column 19
            // is cell 18.
            std::size_t i = (row - 1) * kScreenColumns + (column - 1);
            if (a.protectedRect.contains(row, column)) {
                EXPECT_EQ(glittering[i], hc.console.cells()[i]) << row << "," << column;
            } else {
                outside += glittering[i] != hc.console.cells()[i];
            }
        }
    // At least one cell must have changed outside; otherwise the unchanged cells inside would
    // prove nothing.
    EXPECT_GT(outside, 0);
}

}  // namespace

namespace {

// The legends are "<1>=GIRL" and "<2>=BOY" in the panel (columns 22 to 29
// and 22 to 28 of rows 7 and 8, while the gender is asked) and "<ESC> When
// Done" in columns 35 to 49 of row 25; a click on one is its key. The
// fields, the points and the frame take no clicks.
TEST_F(ComputeScoresTest, AClickOnALegendIsItsKeyAndOnAFieldNothing) {
    // The last of these, row 7, column 30, is one column past the end of the "<1>=GIRL" legend.
    for (auto [row, column] : {std::pair{8, 42}, {12, 54}, {4, 30}, {7, 30}}) hc.backend.click(row, column);
    // The click types the digit but does not end the field, which is why an empty entry follows to
    // press Enter.
    hc.backend.click(7, 25);  // <1>: the girl's digit typed
    enter("");
    hc.backend.click(7, 25);  // the panel now shows the ages: nothing
    enter("10");
    for (const char* entry : {"30", "20", "510", "5"}) enter(entry);
    hc.backend.click(20, 41);
    enter("105");
    runUntilExhausted();
    EXPECT_EQ(text(8, 40, 4), "GIRL");
    EXPECT_EQ(total(), " 250 ");
    EXPECT_EQ(verdict(), "YES");
    EXPECT_EQ(refusals(), 0);
}

TEST_F(ComputeScoresTest, AClickOnThePromptIsTheNextPupilAndOnTheEscLegendLeaves) {
    enterPupil(kGirl250);
    hc.backend.click(5, 40);
    hc.backend.click(8, 22);  // <2>
    enter("");
    // Column 35 is the first of the Esc legend. The click makes the screen return normally, so the
    // run below expects no ScriptExhausted, and the boy just chosen stays on the screen.
    hc.backend.click(25, 35);
    runComputeScores(program);
    EXPECT_EQ(text(8, 41, 4), "BOY ");
    EXPECT_EQ(total(), "     ");
}

}  // namespace
