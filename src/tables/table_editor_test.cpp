// The table editor on the headless console: the first cell of every table,
// the walk and its stops, what the points field stores, when the tables count
// as changed, and F3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_tail.h"
#include "golden.h"
#include "headless_console.h"
#include "key_script.h"
#include "ksmtbl.h"
#include "program_file_fixture.h"
#include "screen_text.h"
#include "table_cells.h"

namespace {

// Drives editScoreTable with scripted keys and clicks, then reads the result from the console's
// text and from the score tables in memory. edit() draws a fresh frame, queues the keys and lets
// the editor run until the script is used up, so the screen can be read while the editor still
// waits at a cell. Tests whose script ends in Esc call editScoreTable themselves, because it then
// returns. The runs within one test share one program, so cells and tablesChanged carry over and
// are reset where that matters. TableSaveFixture adds a program file on disk for the tests of F3.
struct TableEditorTest : testing::Test {
    HeadlessConsole hc;
    // Built from the console inside hc, so hc has to stay declared above it: members are
    // initialised in the order of declaration.
    Program program{hc.console};

    // The screen as table maintenance leaves it for the editor.
    void openFrame() {
        // Clears what an earlier run in the same test left, so a later check cannot match stale
        // text. It has to come before the frame is drawn.
        blankScreen(program.tools);
        drawTableFrame(program);
    }
    // Runs the editor on the frame through the keys and leaves it waiting
    // for the next one.
    void edit(TableId table, int gender, const KeyScript& keys) {
        // The editor is expected to leave by ScriptExhausted, thrown when it asks for a key after
        // the last one. A script that makes it return, such as one ending in Esc, fails here.
        openFrame();
        keys.typeInto(hc.backend);
        EXPECT_THROW(editScoreTable(program, table, gender), ScriptExhausted);
    }
    // Four columns wide, since the age can also read "Meet" or "Coll"; a number comes back with
    // its blanks, as in " 5  ".
    std::string age() const { return screenText(hc.console, 12, 36, 4); }
    // The measurement as printed, without the blanks that follow it.
    std::string measurement(TableId table) const {
        // The column comes from the table's shape. Six characters hold the longest form checked
        // here, 9`11" with five, and without a blank the whole text is returned, because find then
        // gives npos.
        std::string text = screenText(hc.console, 12, tableShape(table).measureColumn, 6);
        return text.substr(0, text.find(' '));
    }
    // The field starts at column 41, so with two digits in it the cursor stands at column 43.
    std::string field() const { return screenText(hc.console, 14, 41, 3); }
    // The repeat text: what the field held when the previous cell was left, and what Right would
    // store in the current one.
    std::string repeat() const { return screenText(hc.console, 17, 44, 3); }
};

TEST_F(TableEditorTest, EveryTableOpensAtAgeFiveAndItsFirstMeasurement) {
    struct Case {
        TableId table;
        // The gender passed to the editor. The two modified tables are given kBoy and still show
        // "Girl", so for them the screen does not follow this argument.
        int gender;
        const char *title, *label, *genderShown, *measurement;
    } cases[] = {
        {TableId::SitUps, kBoy, "     SIT-UPS TABLE", "  REPS  ", "Boy ", "2  "},
        {TableId::PushUps, kGirl, "    PUSH-UPS TABLE", "  REPS  ", "Girl", "1 "},
        {TableId::LongJump, kBoy, "    LONGJUMP TABLE", "DISTANCE", "Boy ", "3`0\" "},
        {TableId::PullUps, kGirl, "    PULL-UPS TABLE", "  REPS  ", "Girl", "1 "},
        {TableId::ShuttleRun, kBoy, "   SHUTTLE RUN TABLE", "  TIME  ", "Boy ", "2:00  "},
        {TableId::ModPushUps, kBoy, "  MOD PUSH-UPS TABLE", "  REPS  ", "Girl", "4  "},
        {TableId::ModPullUps, kBoy, "  MOD PULL-UPS TABLE", "  REPS  ", "Girl", "1  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const TableShape& shape = tableShape(c.table);
        // A value placed in the very cell the editor should open on. If it opened at another age
        // or measurement, the field would not read 37.
        program.tables.cell(c.table, c.gender, 5, shape.first) = 37;
        edit(c.table, c.gender, KeyScript{});
        EXPECT_EQ(screenText(hc.console, 8, 28, std::string(c.title).size()), c.title);
        EXPECT_EQ(screenText(hc.console, 10, 43, 8), c.label);
        EXPECT_EQ(screenText(hc.console, 12, 29, 4), c.genderShown);
        EXPECT_EQ(age(), " 5  ");
        // The expected text sets the width that is read, so the trailing blanks in the cases are
        // compared too. measurement() would cut them off.
        EXPECT_EQ(screenText(hc.console, 12, shape.measureColumn, std::string(c.measurement).size()), c.measurement);
        EXPECT_EQ(field(), "37 ");
        // No cell has been left yet, so there is no text to repeat.
        EXPECT_EQ(repeat(), "   ");
        EXPECT_EQ(hc.console.cursorRow(), 14);
        EXPECT_EQ(hc.console.cursorColumn(), 43);
    }
}

TEST_F(TableEditorTest, FirstCellOfTheShuttleRunGolden) {
    // Fills the cell for 2:00, where the shuttle run opens, so that the golden screen shows a 9 in
    // the field.
    shuttleRunCell(program.tables, kGirl, 5, 2, 0) = 9;
    edit(TableId::ShuttleRun, kGirl, KeyScript{});
    EXPECT_TRUE(matchesGolden(hc.console, "table_editor_shuttle_run.txt"));
}

TEST_F(TableEditorTest, TheWalkAndItsStops) {
    // Counts rise from the table's first one. Push-ups start at 1, so 59 Ups reach the last, 60,
    // and one more Enter carries over to 1 at the next age. From age 5, 13 PgUps reach college and
    // 14 the meet, where a fifteenth changes nothing. Enter on the last cell of the meet wraps to
    // age 5.
    struct Case {
        const char* name;
        TableId table;
        // The shuttle run goes from 2:00 down in seconds, so Up adds a second and Enter takes one
        // off. 76 Downs reach 0:44, where Down stops, but Enter goes on: two more give 0:42, and
        // from there Down works again and gives 0:41. 44 Enters from 0:44 reach 0:00; there Enter
        // opens the next age at 2:00, while Down on the meet goes to 2:00 of age 5.
        KeyScript keys;
        // The long jump starts at 3 feet and moves by inches: 23 Ups give 4 feet 11, 83 give the
        // last, 9 feet 11, and the 84th stays there. PgDn takes off a foot as well as an age: 26
        // Ups give 5 feet 2, and PgDn at age 5 leaves 4 feet 2. From 3 feet 5 it leaves the
        // distance alone, as the result would fall below 3 feet.
        const char *age, *measurement;
    } cases[] = {
        {"Enter after the last count goes to the next age", TableId::PushUps, KeyScript{}(Keys::Up, 59)(Keys::Enter),
         " 6  ", "1"},
        {"Enter after the last cell of the meet goes to age 5", TableId::PushUps,
         KeyScript{}(Keys::PgUp, 14)(Keys::Up, 59)(Keys::Enter), " 5  ", "1"},
        {"Enter walks up through a count", TableId::SitUps, KeyScript{}(Keys::Enter, 3), " 5  ", "5"},
        {"Up at the last count stays", TableId::PushUps, KeyScript{}(Keys::Up, 60), " 5  ", "60"},
        {"Down at the first count stays", TableId::ModPushUps, KeyScript{}(Keys::Down), " 5  ", "4"},
        {"PgUp keeps the count", TableId::PullUps, KeyScript{}(Keys::Up, 4)(Keys::PgUp), " 6  ", "5"},
        {"PgUp at the meet stays", TableId::SitUps, KeyScript{}(Keys::PgUp, 15), "Meet", "2"},
        {"PgUp reaches college", TableId::SitUps, KeyScript{}(Keys::PgUp, 13), "Coll", "2"},
        {"PgDn at age 5 stays", TableId::PushUps, KeyScript{}(Keys::PgDn), " 5  ", "1"},
        {"Enter after 145 modified pull-ups", TableId::ModPullUps, KeyScript{}(Keys::Up, 144)(Keys::Enter), " 6  ",
         "1"},
        {"shuttle run: Up at 2:00 stays", TableId::ShuttleRun, KeyScript{}(Keys::Up), " 5  ", "2:00"},
        {"shuttle run: Enter walks down", TableId::ShuttleRun, KeyScript{}(Keys::Enter, 2), " 5  ", "1:58"},
        {"shuttle run: Up at 1:59", TableId::ShuttleRun, KeyScript{}(Keys::Down)(Keys::Up), " 5  ", "2:00"},
        {"shuttle run: Down at 1:00", TableId::ShuttleRun, KeyScript{}(Keys::Down, 61), " 5  ", "0:59"},
        {"shuttle run: Down stops at 0:44", TableId::ShuttleRun, KeyScript{}(Keys::Down, 80), " 5  ", "0:44"},
        {"shuttle run: Enter goes below 0:44, Down on from there", TableId::ShuttleRun,
         KeyScript{}(Keys::Down, 76)(Keys::Enter, 2)(Keys::Down), " 5  ", "0:41"},
        {"shuttle run: Up from below 0:44", TableId::ShuttleRun, KeyScript{}(Keys::Down, 76)(Keys::Enter, 10)(Keys::Up),
         " 5  ", "0:35"},
        {"shuttle run: Down at 0:00 of the meet", TableId::ShuttleRun,
         KeyScript{}(Keys::PgUp, 14)(Keys::Down, 76)(Keys::Enter, 44)(Keys::Down), " 5  ", "2:00"},
        {"shuttle run: Enter at 0:00", TableId::ShuttleRun, KeyScript{}(Keys::Down, 76)(Keys::Enter, 45), " 6  ",
         "2:00"},
        {"long jump: Up at 4'11", TableId::LongJump, KeyScript{}(Keys::Up, 23)(Keys::Up), " 5  ", "5`0\""},
        {"long jump: Down at 5'0", TableId::LongJump, KeyScript{}(Keys::Up, 24)(Keys::Down), " 5  ", "4`11\""},
        {"long jump: Up at 9'11 stays", TableId::LongJump, KeyScript{}(Keys::Up, 84), " 5  ", "9`11\""},
        {"long jump: PgDn at age 5 still drops a foot", TableId::LongJump, KeyScript{}(Keys::Up, 26)(Keys::PgDn),
         " 5  ", "4`2\""},
        {"long jump: PgDn drops an age and a foot", TableId::LongJump,
         KeyScript{}(Keys::PgUp, 2)(Keys::Up, 24)(Keys::PgDn), " 6  ", "4`0\""},
        {"long jump: PgDn never below 3 feet", TableId::LongJump, KeyScript{}(Keys::Up, 5)(Keys::PgUp)(Keys::PgDn),
         " 5  ", "3`5\""},
        {"long jump: PgUp keeps the distance", TableId::LongJump, KeyScript{}(Keys::Up, 30)(Keys::PgUp), " 6  ",
         "5`6\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the table anew at age 5 and its first measurement, so the key counts do
        // not depend on the case before.
        edit(c.table, kGirl, c.keys);
        EXPECT_EQ(age(), c.age);
        EXPECT_EQ(measurement(c.table), c.measurement);
    }
}

// A case edits the first sit-ups cell for boys, count 2, and ends with one key that steps on to 3.
// The field opens with the old value in it and typing appends, which is why the scripts first
// delete the 9 with a backspace; without one, 45 and a 7 become 457.
TEST_F(TableEditorTest, WhatTheFieldStores) {
    struct Case {
        const char* name;
        int16_t before;
        KeyScript keys;
        int16_t stored;
        // The repeat text is not simply the stored number: 7.5 is stored as 8 but repeated as
        // typed, while 250 is repeated as the capped 100 and a 0 as nothing.
        const char* repeatShown;  // on the next cell
    } cases[] = {
        {"250 stores 100", 9, KeyScript{}.text("\b250\r"), 100, "100"},
        {"7.5 rounds to 8", 9, KeyScript{}.text("\b7.5\r"), 8, "7.5"},
        {"6.5 rounds to the even 6", 9, KeyScript{}.text("\b6.5\r"), 6, "6.5"},
        {"an empty field stores 0", 9, KeyScript{}.text("\b\r"), 0, "   "},
        {"a typed 0 stores 0 and repeats as empty", 9, KeyScript{}.text("\b0\r"), 0, "   "},
        {"a negative number is stored as typed", 9, KeyScript{}.text("\b-12\r"), -12, "-12"},
        {"typing onto 45 makes 457, stored as 100", 45, KeyScript{}.text("7\r"), 100, "100"},
        {"Right on the first cell stores the empty repeat text", 9, KeyScript{}(Keys::Right), 0, "   "},
        {"Right drops what was typed", 9, KeyScript{}.text("\b55")(Keys::Right), 0, "   "},
        {"Enter keeps an untouched cell", 9, KeyScript{}(Keys::Enter), 9, "9  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the previous one has overwritten this cell.
        sitUpsCell(program.tables, kBoy, 5, 2) = c.before;
        edit(TableId::SitUps, kBoy, c.keys);
        EXPECT_EQ(sitUpsCell(program.tables, kBoy, 5, 2), c.stored);
        EXPECT_EQ(measurement(TableId::SitUps), "3");
        EXPECT_EQ(repeat(), c.repeatShown);
    }
}

TEST_F(TableEditorTest, RightStoresTheTextThePreviousCellWasLeftWith) {
    sitUpsCell(program.tables, kGirl, 5, 2) = 45;
    // Enter leaves count 2 with "45" as the repeat text; Right at count 3 stores that text there
    // and moves on to 4.
    edit(TableId::SitUps, kGirl, KeyScript{}(Keys::Enter)(Keys::Right));
    EXPECT_EQ(sitUpsCell(program.tables, kGirl, 5, 3), 45);
    EXPECT_TRUE(program.tablesChanged);
    EXPECT_EQ(measurement(TableId::SitUps), "4");
    EXPECT_EQ(repeat(), "45 ");
}

TEST_F(TableEditorTest, AZeroCellShowsAnEmptyField) {
    sitUpsCell(program.tables, kGirl, 5, 2) = 0;
    // Enter steps off the zero cell, so its field text turns up as the repeat text. The second run
    // stays on the cell to read the field itself.
    edit(TableId::SitUps, kGirl, KeyScript{}(Keys::Enter));
    EXPECT_EQ(repeat(), "   ");
    edit(TableId::SitUps, kGirl, KeyScript{});
    EXPECT_EQ(field(), "   ");
}

TEST_F(TableEditorTest, TypingMarksTheTablesChangedEvenWhenNothingIsStored) {
    // Keys that leave the cell or the editor without storing what was typed.
    const Key leaving[] = {Keys::PgUp, Keys::PgDn, Keys::Up, Keys::Down, Keys::Esc};
    for (const Key& key : leaving) {
        SCOPED_TRACE(static_cast<int>(key.scan));
        // Cleared for each key, since the round before has set it and would hide a key that fails
        // to.
        program.tablesChanged = false;
        pullUpsCell(program.tables, kGirl, 6, 2) = 20;
        openFrame();
        hc.backend.type(Keys::Up);
        hc.backend.type(Keys::PgUp);
        // Two backspaces delete the 20 of age 6, count 2, then a 7 replaces it. The cell must
        // still hold 20 afterwards.
        hc.backend.typeText("\b\b7");
        hc.backend.type(key);
        // The other keys stay in the editor and need an Esc to make it return. After an Esc a
        // second one would remain queued and end the next round at its first cell.
        if (key != Keys::Esc) hc.backend.type(Keys::Esc);
        editScoreTable(program, TableId::PullUps, kGirl);
        EXPECT_EQ(pullUpsCell(program.tables, kGirl, 6, 2), 20);
        EXPECT_TRUE(program.tablesChanged);
    }
}

TEST_F(TableEditorTest, WalkingWithoutTypingChangesNothing) {
    pullUpsCell(program.tables, kGirl, 5, 1) = 20;
    // Goes from count 1 to 2, 3 and back to 2, then to age 6 and back to 5. Enter is among the
    // keys, so passing over an untouched cell with it must not mark a change either.
    edit(TableId::PullUps, kGirl, KeyScript{}(Keys::Enter)(Keys::Up)(Keys::Down)(Keys::PgUp)(Keys::PgDn));
    EXPECT_FALSE(program.tablesChanged);
    EXPECT_EQ(pullUpsCell(program.tables, kGirl, 5, 1), 20);
}

TEST_F(TableEditorTest, UpAndDownAtTheEndsDropTheTypedText) {
    pushUpsCell(program.tables, kBoy, 5, 60) = 100;
    // At 60, the last count, Up has nowhere to go but still leaves the field: the typed 33 becomes
    // the repeat text, and the cell's own 100 is shown again.
    edit(TableId::PushUps, kBoy, KeyScript{}(Keys::Up, 59).text("\b\b\b33")(Keys::Up));
    EXPECT_EQ(measurement(TableId::PushUps), "60");
    EXPECT_EQ(field(), "100");
    EXPECT_EQ(repeat(), "33 ");
    EXPECT_EQ(pushUpsCell(program.tables, kBoy, 5, 60), 100);
}

// The frame's legends: "<PgUp>=Age+1" in columns 26 to 37 and "<PgDn>=Age-1"
// in 39 to 50 of row 16, "<→>=" with the repeat text and "Pnt" in 39 to 50
// of row 17, "<↓>=+1 ..." and "<↑>=-1 ..." from column 27 of rows 18 and 19,
// "<Esc>=Table Menu" in columns 31 to 46 of row 20. Each click on one acts
// as its key; the field, the cells and the frame take none.
TEST_F(TableEditorTest, AClickOnAFrameLegendActsAsItsKey) {
    pullUpsCell(program.tables, kGirl, 6, 2) = 20;
    // The first six clicks hit nothing; (16, 38) is the gap between the two legends of that row.
    // Then (19, 48) acts as Up, from count 1 to 2, and (16, 26) as PgUp, from age 5 to 6, where
    // the 20 stands.
    edit(
        TableId::PullUps, kGirl,
        KeyScript{}.click(14, 42).click(12, 37).click(8, 35).click(5, 30).click(16, 38).click(3, 3).click(19, 48).click(
            16, 26));
    EXPECT_EQ(measurement(TableId::PullUps), "2");
    EXPECT_EQ(age(), " 6  ");
    EXPECT_EQ(field(), "20 ");
    EXPECT_FALSE(program.tablesChanged);

    // This script ends the editor with a click on Esc, so edit(), which expects an exception,
    // cannot be used.
    openFrame();
    KeyScript{}
        .text("45\r")   // stored at 1, on to 2
        .click(17, 50)  // → stores the repeat text at 2, on to 3
        .click(18, 27)  // ↓ back to 2
        .click(16, 50)  // PgDn at age 5 stays
        .text("\b\b7")
        .click(20, 31)  // Esc drops the 7
        .typeInto(hc.backend);
    editScoreTable(program, TableId::PullUps, kGirl);
    EXPECT_EQ(pullUpsCell(program.tables, kGirl, 5, 1), 45);
    EXPECT_EQ(pullUpsCell(program.tables, kGirl, 5, 2), 45);
    EXPECT_EQ(measurement(TableId::PullUps), "2");
    EXPECT_TRUE(program.tablesChanged);
}

// Gives the program a file of its own in a temporary folder and loads the tables from it, so that
// F3 has something to write into and a second Program can read the result back. The path is set
// before loadDataTail, which reads from it.
struct TableSaveFixture : TableEditorTest {
    TempDir dir;
    void SetUp() override {
        program.programPath = dir.file("ksm");
        writeFile(program.programPath, fixtureProgramBytes(Settings{}, patternTables(), patternTexts()));
        loadDataTail(program);
    }
};

TEST_F(TableSaveFixture, F3SavesRedrawsTheFrameAndShowsTheSameCell) {
    sitUpsCell(program.tables, kGirl, 5, 2) = 7;
    sitUpsCell(program.tables, kGirl, 5, 3) = 12;
    // 61 replaces the 7 at count 2 and is stored by Enter. At count 3 the 12 is replaced by 55,
    // but F3 does not store it: the cell and the field go back to 12, and 55 is left as the repeat
    // text.
    edit(TableId::SitUps, kGirl, KeyScript{}.text("\b61\r\b\b55")(Keys::F3));
    EXPECT_FALSE(program.tablesChanged);
    EXPECT_EQ(screenText(hc.console, 20, 31, 16), "<Esc>=Table Menu");
    EXPECT_EQ(measurement(TableId::SitUps), "3");
    EXPECT_EQ(field(), "12 ");
    EXPECT_EQ(repeat(), "55 ");
    EXPECT_EQ(sitUpsCell(program.tables, kGirl, 5, 2), 61);
    EXPECT_EQ(sitUpsCell(program.tables, kGirl, 5, 3), 12);

    // Loaded from the file rather than from memory, so the comparison covers the whole table block
    // as it was written.
    Program reloaded{hc.console};
    reloaded.programPath = program.programPath;
    loadDataTail(reloaded);
    EXPECT_EQ(tableBlock(reloaded.tables), tableBlock(program.tables));
}

}  // namespace

namespace {

// A click made while the tables are written is on no target and is dropped;
// keys typed then are kept, and a click once the frame is back counts.
TEST_F(TableSaveFixture, AClickDuringTheSaveIsDropped) {
    // The click is on the Up legend. Had it counted as well as the Up key, the count would be 4,
    // not 3.
    edit(TableId::SitUps, kGirl, KeyScript{}(Keys::F3).click(19, 30)(Keys::Up));
    EXPECT_EQ(measurement(TableId::SitUps), "3");
    // The same click after a pause arrives with the frame back in place, and alone moves the count
    // from 2 to 3.
    edit(TableId::SitUps, kGirl, KeyScript{}(Keys::F3).click(19, 30, KeyScript::kPauseTicks));
    EXPECT_EQ(measurement(TableId::SitUps), "3");
}

}  // namespace
