// The input field editor on the headless console: accepted and refused
// characters, templated fields, exit keys, colours and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_console.h"
#include "ksmtools.h"
#include "screen_text.h"

namespace {

constexpr int kRow = 10, kColumn = 20;
const Key kEsc{27, Scan::Esc};

// `tk` is built on the console inside `hc`, so `hc` has to be declared first.
struct FieldEditorTest : testing::Test {
    HeadlessConsole hc;
    Toolkit tk{hc.console};

    // The editor takes its place from the cursor, so each edit starts by moving it to the same
    // cell.
    FieldResult edit(std::string value, int width, FieldKind kind, const ExitKeys& exitKeys = kEscOnly) {
        hc.console.moveCursor(kRow, kColumn);
        return editField(tk, std::move(value), width, kind, exitKeys);
    }
    // Edits until the script runs out, leaving the editor's screen as it
    // stands while it waits for the next key.
    void editUntilExhausted(std::string value, int width, FieldKind kind) {
        // The exception leaves editField from its key read, before the closing redraw, so the blue
        // field and the visible cursor can still be examined.
        EXPECT_THROW(edit(std::move(value), width, kind), ScriptExhausted);
    }
    // Counts the tones of 500 Hz that last exactly one tick, among everything recorded since the
    // events were last cleared.
    int beeps() const {
        int n = 0;
        for (const auto& e : hc.sound.events)
            if (e.kind == SoundEvent::Tone && e.hertz == 500 && e.seconds == 1 / kTicksPerSecond) ++n;
        return n;
    }
    std::string fieldText(int width) const { return screenText(hc.console, kRow, kColumn, width); }
    // Looks at the attribute of every cell, blanks included, so a field recoloured only under its
    // text fails.
    bool fieldHasColour(int width, int foreground, int background) const {
        for (int c = 0; c < width; ++c)
            if (hc.console.cellAt(kRow, kColumn + c).attr != makeAttribute(foreground, background)) return false;
        return true;
    }
};

// Each row gives the typed keys, the value returned and the number of beeps. In "2000" the first 2
// brings its colon along, two zeros fill the field to "2:00", and the third zero beeps. In "130"
// with four Backspaces, the value shrinks from "1:30" through "1:3" and "1:" to empty, the fourth
// Backspace beeps, and 5 then gives "5:".
TEST_F(FieldEditorTest, AcceptsAndRefusesTypedCharacters) {
    struct Case {
        FieldKind kind;
        int width;
        const char* keys;
        const char* value;
        int beeps;
    } cases[] = {
        {FieldKind::Number, 3, "-12\r", "-12", 0},
        {FieldKind::Number, 3, "+7\r", "+7", 0},
        {FieldKind::Number, 3, "1-\r", "1", 1},      // a sign only in the first place
        {FieldKind::Number, 3, "1..\r", "1.", 1},    // one point only
        {FieldKind::Number, 3, "1234\r", "123", 1},  // the field is full
        {FieldKind::Number, 3, "a1 \r", "1", 2},     // letters and blanks
        {FieldKind::Number, 3, "12\b3\r", "13", 0},  // Backspace erases the end
        {FieldKind::Number, 3, "\b\r", "", 1},       // Backspace on an empty field
        {FieldKind::FeetInches, 4, "511\r", "5'11", 0},
        {FieldKind::FeetInches, 4, "5\r", "5'", 0},
        {FieldKind::FeetInches, 4, "5'1\r", "5'1", 1},  // the apostrophe is typed for the user
        {FieldKind::MinutesSeconds, 4, "200\r", "2:00", 0},
        {FieldKind::MinutesSeconds, 4, "2000\r", "2:00", 1},
        {FieldKind::MinutesSeconds, 4, "-1.\r", "1:", 2},   // digits only
        {FieldKind::MinutesSeconds, 4, "1\b2\r", "2:", 0},  // Backspace steps over the colon
        {FieldKind::MinutesSeconds, 4, "130\b\b\b\b5\r", "5:", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " keys "
                                        << testing::PrintToString(c.keys));
        // The sound events add up across edits, so they are cleared to count the beeps of this
        // case alone.
        hc.sound.events.clear();
        hc.backend.typeText(c.keys);
        FieldResult result = edit("", c.width, c.kind);
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(result.exitKey, 0);
        EXPECT_EQ(result.width, c.kind == FieldKind::Number ? c.width : 4);
        EXPECT_EQ(beeps(), c.beeps);
        // A key left unread would be taken by the next case's edit.
        EXPECT_TRUE(hc.backend.scriptDone());
    }
}

// The width passed for minutes and seconds is 1, yet the result says 4; a number field keeps the 2
// it was given.
TEST_F(FieldEditorTest, TemplatedFieldsReturnThePictureWidth) {
    hc.backend.typeText("\r");
    EXPECT_EQ(edit("", 1, FieldKind::MinutesSeconds).width, 4);
    hc.backend.typeText("\r");
    EXPECT_EQ(edit("", 2, FieldKind::Number).width, 2);
}

// The colon is passed as soon as the minute is typed, so the cursor waits at column 22. Backspace
// then blanks only column 20 and leaves the cursor there, with the picture's colon untouched.
TEST_F(FieldEditorTest, BackspaceOverTheColonLeavesItOnScreen) {
    hc.backend.typeText("1");
    editUntilExhausted("", 4, FieldKind::MinutesSeconds);
    EXPECT_EQ(fieldText(4), "1:  ");
    EXPECT_EQ(hc.console.cursorColumn(), kColumn + 2);  // on the first place of the seconds

    hc.backend.typeText("1\b");
    editUntilExhausted("", 4, FieldKind::MinutesSeconds);
    EXPECT_EQ(fieldText(4), " :  ");
    EXPECT_EQ(hc.console.cursorColumn(), kColumn);
}

// No Enter is typed here: the exit key breaks the loop and its scan code comes back in `exitKey`,
// which is 0 after Enter.
TEST_F(FieldEditorTest, ExitKeyEndsAtOnceWithTheTextSoFar) {
    hc.backend.typeText("12");
    hc.backend.type(kEsc);
    FieldResult result = edit("", 3, FieldKind::Number);
    EXPECT_EQ(result.value, "12");
    EXPECT_EQ(result.exitKey, Scan::Esc);

    // An extended exit key, in a field holding a fixed character.
    hc.backend.typeText("5");
    hc.backend.type(0, Scan::PgUp);
    result = edit("", 4, FieldKind::FeetInches,
                  {Scan::Esc, Scan::PgUp, Scan::Up, Scan::Right, Scan::Down, Scan::PgDn, Scan::F3});
    // The apostrophe was added before PgUp was read, so it is part of the value although no inch
    // was typed.
    EXPECT_EQ(result.value, "5'");
    EXPECT_EQ(result.exitKey, Scan::PgUp);
    EXPECT_EQ(beeps(), 0);
}

// Left has character 0 and beeps. Esc and Tab have characters below the blank, so they match no
// branch of the editor and pass silently; only the 4 reaches the value.
TEST_F(FieldEditorTest, KeysOutsideTheListBeepOrDoNothing) {
    hc.backend.type(0, Scan::Left);  // extended, not in the list: beeps
    hc.backend.type(kEsc);           // Esc when not an exit key: nothing
    hc.backend.typeText("\t4\r");
    FieldResult result = edit("", 3, FieldKind::Number, {Scan::Up, Scan::Down});
    EXPECT_EQ(result.value, "4");
    EXPECT_EQ(result.exitKey, 0);
    EXPECT_EQ(beeps(), 1);
}

// The pad's 8 and 2 arrive with the scan codes of Up and Down, both exit keys here. readKey hands
// digits over with scan code 0, so they are typed into the field instead of ending it.
TEST_F(FieldEditorTest, NumericPadDigitsAreNeverCursorKeys) {
    hc.backend.type('8', Scan::Up);
    hc.backend.type('2', Scan::Down);
    hc.backend.typeText("\r");
    FieldResult result = edit("", 3, FieldKind::Number, {Scan::Esc, Scan::Up, Scan::Down});
    EXPECT_EQ(result.value, "82");
    EXPECT_EQ(result.exitKey, 0);
}

// The first edit is cut short to see the field while it waits for a key; the second runs to Enter
// to see what is left behind. Yellow on red also stays the console's current colour after the
// return.
TEST_F(FieldEditorTest, EditsInBlueWithTheCursorShownThenRedrawsInRed) {
    hc.backend.typeText("7");
    editUntilExhausted("", 3, FieldKind::Number);
    EXPECT_TRUE(fieldHasColour(3, Colour::Yellow, Colour::Blue));
    EXPECT_TRUE(hc.console.cursorVisible());
    EXPECT_EQ(hc.console.cursorFirstLine(), 1);
    EXPECT_EQ(hc.console.cursorLastLine(), 13);

    hc.backend.typeText("7\r");
    FieldResult result = edit("", 3, FieldKind::Number);
    EXPECT_EQ(result.exitKey, 0);
    EXPECT_EQ(fieldText(3), "7  ");
    EXPECT_TRUE(fieldHasColour(3, Colour::Yellow, Colour::Red));
    EXPECT_FALSE(hc.console.cursorVisible());
    EXPECT_EQ(hc.console.foreground(), Colour::Yellow);
    EXPECT_EQ(hc.console.background(), Colour::Red);
}

// "  12 " loses its blanks on both sides, so the cursor waits after the 2, at column 22, and a
// typed 3 is appended to make "123".
TEST_F(FieldEditorTest, StartingValueIsTrimmedAndKept) {
    editUntilExhausted("  12 ", 5, FieldKind::Number);
    EXPECT_EQ(fieldText(5), "12   ");
    EXPECT_EQ(hc.console.cursorColumn(), kColumn + 2);

    hc.backend.typeText("3\r");
    EXPECT_EQ(edit("  12 ", 5, FieldKind::Number).value, "123");

    hc.backend.typeText("9\r");
    // Three NULs match the three places of the picture; the test for an empty value compares the
    // whole length.
    EXPECT_EQ(edit(std::string(3, '\0'), 3, FieldKind::Number).value, "9");  // NULs count as empty
}

}  // namespace
