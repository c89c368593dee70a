// Table maintenance on the headless console: the ways through and out of the
// table and gender menus before and after an editor was shown, and when
// leaving saves the tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data_tail.h"
#include "golden.h"
#include "headless_console.h"
#include "key_script.h"
#include "ksmtbl.h"
#include "program_file_fixture.h"
#include "screen_text.h"
#include "table_cells.h"

namespace {

using namespace Keys;

// Runs the whole of table maintenance, menus and editor together, from scripted keys against a
// real program file in a temporary folder. run() tells whether it returned or still waits for a
// key, and the screen then shows which menu, editor or dialog it stopped in. Saving is checked in
// two ways: by loading the file into a second Program, or by making the file read-only, so that an
// attempted save stops at the failure dialog. Each run starts with both menus on their "Main Menu"
// items, which the named key scripts rely on.
struct TableMaintenanceTest : testing::Test {
    ActingConsole hc;
    Program program{hc.console};
    TempDir dir;
    std::string path = dir.file("ksm");
    // The file's bytes as first written, to show that an abandoned save left them alone.
    std::string before;

    void SetUp() override {
        before = fixtureProgramBytes(Settings{}, patternTables(), patternTexts());
        writeFile(path, before);
        program.programPath = path;
        loadDataTail(program);
        // Changed in memory after loading and without setting tablesChanged, so this value alone
        // does not cause a save on leaving.
        sitUpsCell(program.tables, kBoy, 5, 2) = 11;
    }
    // Runs table maintenance through the keys; true when it returned, false
    // when it was left waiting for more.
    bool run(const KeyScript& keys) {
        // The keys are queued before the call, which takes them as its menus and editor ask for
        // input.
        keys.typeInto(hc.backend);
        try {
            runTableMaintenance(program);
        } catch (const ScriptExhausted&) {
            return false;
        }
        // Returning with keys left over means that it ended sooner than the script meant, so that
        // counts as a failure too.
        EXPECT_TRUE(hc.backend.scriptDone());
        return true;
    }
    bool screenBlank() const {
        for (int row = 1; row <= kScreenRows; ++row)
            if (screenText(hc.console, row, 1) != std::string(kScreenColumns, ' ')) return false;
        return true;
    }
    std::string editorTitle() const { return screenText(hc.console, 8, 28, 20); }
    std::string editorGender() const { return screenText(hc.console, 12, 29, 4); }
    // Whether a save was attempted: on a read-only file each one brings the
    // failure dialog, abandoned here with the Esc the script ends with.
    void makeReadOnly() { ASSERT_EQ(::chmod(path.c_str(), 0444), 0); }
    bool dialogShown() const { return screenText(hc.console, 9, 25, 31) == "SAVED because of a disk or file"; }
};

// From the first item, "Main Menu" of the table menu: Down wraps to Sit-Ups.
const KeyScript kSitUps = KeyScript{}(Down)(Enter);
// The first Down wraps from "Main Menu" to Sit-Ups, and three more reach the fourth item.
const KeyScript kPullUps = KeyScript{}(Down, 4)(Enter);
// From "Main Menu  " of the gender menu.
const KeyScript kGirls = KeyScript{}(Down)(Enter);
// One step up from the third item, "Main Menu  ", is Boys.
const KeyScript kBoys = KeyScript{}(Up)(Enter);

TEST_F(TableMaintenanceTest, EscAtOnceReturnsAndSavesNothing) {
    // If a save were attempted, its dialog would wait for a key the script does not have, and
    // run() would return false.
    makeReadOnly();
    EXPECT_TRUE(run(KeyScript{}(Esc)));
    EXPECT_TRUE(screenBlank());
}

TEST_F(TableMaintenanceTest, TheTableMenuFirstStandsWhereTheMainMenuStands) {
    EXPECT_FALSE(run(KeyScript{}));
    EXPECT_EQ(screenText(hc.console, 5, 11, 10), "TABLE MENU");
    EXPECT_EQ(screenText(hc.console, 7, 10, 7), "Sit-Ups");
    // The eight items fill rows 7 to 14, with "Main Menu" last. The highlight starts one column
    // before the item's text, hence column 9.
    EXPECT_EQ(screenText(hc.console, 14, 9, 12), " Main Menu  ");  // highlighted
    EXPECT_EQ(hc.console.cellAt(14, 10).attr, makeAttribute(Colour::Yellow, Colour::Blue));
}

TEST_F(TableMaintenanceTest, BeforeAnyEditorTheGenderMenusWaysOutLeave) {
    // Before an editor was shown, Esc in the gender menu makes chooseEditor return false, just as
    // choosing "Main Menu  " does. The third way first moves to Girls, so Esc has to win over the
    // highlighted item.
    const KeyScript ways[] = {kSitUps + KeyScript{}(Esc), kSitUps + KeyScript{}(Enter),
                              kPullUps + KeyScript{}(Up, 2)(Esc)};
    for (const KeyScript& keys : ways) {
        EXPECT_TRUE(run(keys));
        EXPECT_TRUE(screenBlank());
    }
}

TEST_F(TableMaintenanceTest, AGenderedTableOpensItsEditorForTheChosenGender) {
    EXPECT_FALSE(run(kSitUps + kBoys));
    EXPECT_EQ(editorTitle(), "     SIT-UPS TABLE  ");
    EXPECT_EQ(editorGender(), "Boy ");
    // The 11 that SetUp put into the boys' first cell shows that the chosen gender reached the
    // editor.
    EXPECT_EQ(screenText(hc.console, 14, 41, 3), "11 ");
}

TEST_F(TableMaintenanceTest, TheModifiedTablesOpenWithoutAGenderMenu) {
    // Two Ups from "Main Menu" reach the second item from the end. No gender menu has run, so the
    // editor is handed the initial kLeaveGender and still shows "Girl".
    EXPECT_FALSE(run(KeyScript{}(Up, 2)(Enter)));
    EXPECT_EQ(editorTitle(), "  MOD PUSH-UPS TABLE");
    EXPECT_EQ(editorGender(), "Girl");
}

TEST_F(TableMaintenanceTest, TheModifiedPullUpsOpenWithoutAGenderMenuFromInsideTheFrame) {
    // After Esc the table menu stands on the table just edited, so one Down is enough to reach the
    // next.
    EXPECT_FALSE(run(KeyScript{}(Up, 2)(Enter)(Esc)(Down)(Enter)));
    EXPECT_EQ(editorTitle(), "  MOD PULL-UPS TABLE");
    EXPECT_EQ(editorGender(), "Girl");
}

TEST_F(TableMaintenanceTest, AfterAnEditorTheMenuStandsInsideItsFrameOnTheLastTable) {
    EXPECT_FALSE(run(kPullUps + kGirls + KeyScript{}(Esc)));
    EXPECT_EQ(screenText(hc.console, 7, 33, 10), "TABLE MENU");
    // Inside the frame the items start at row 9, column 32, so the fourth is on row 12, with its
    // highlight from column 31.
    EXPECT_EQ(screenText(hc.console, 12, 31, 10), " Pull-Ups ");
    EXPECT_EQ(hc.console.cellAt(12, 32).attr, makeAttribute(Colour::Yellow, Colour::Blue));
    EXPECT_TRUE(matchesGolden(hc.console, "table_menu_in_frame.txt"));
}

TEST_F(TableMaintenanceTest, EscInTheTableMenuReopensTheEditorAtItsFirstCell) {
    // The editor is left at age 8, count 7, and the menu's highlight is moved by two before Esc.
    // Neither survives: chooseEditor takes over a selection only after its check for Esc, and the
    // editor opens again at age 5, count 2.
    EXPECT_FALSE(run(kSitUps + kBoys + KeyScript{}(PgUp, 3)(Up, 5)(Esc)(Down, 2)(Esc)));
    EXPECT_EQ(editorTitle(), "     SIT-UPS TABLE  ");
    EXPECT_EQ(editorGender(), "Boy ");
    EXPECT_EQ(screenText(hc.console, 12, 36, 4), " 5  ");
    EXPECT_EQ(screenText(hc.console, 12, 46, 3), "2  ");
}

TEST_F(TableMaintenanceTest, EscInTheGenderMenuReopensThePreviousEditorAndGender) {
    // Sit-ups for boys, then push-ups chosen and the gender menu left.
    EXPECT_FALSE(run(kSitUps + kBoys + KeyScript{}(Esc)(Down)(Enter)(Up)(Esc)));
    EXPECT_EQ(editorTitle(), "     SIT-UPS TABLE  ");
    EXPECT_EQ(editorGender(), "Boy ");
}

TEST_F(TableMaintenanceTest, BothMenusReopenOnTheChoiceMadeLast) {
    // Goes on from the reopened sit-ups editor: one Down reaches push-ups only if the table was
    // put back. The gender menu then stands on Boys, since the earlier move to Girls ended in Esc.
    EXPECT_FALSE(run(kSitUps + kBoys + KeyScript{}(Esc)(Down)(Enter)(Up)(Esc)(Esc)(Down)(Enter)));
    EXPECT_EQ(screenText(hc.console, 7, 32, 11), "GENDER MENU");
    EXPECT_EQ(screenText(hc.console, 10, 31, 6), " Boys ");
    EXPECT_EQ(hc.console.cellAt(10, 32).attr, makeAttribute(Colour::Yellow, Colour::Blue));
}

TEST_F(TableMaintenanceTest, OnlyMainMenuLeavesOnceAnEditorWasShown) {
    makeReadOnly();
    // From Sit-Ups, the first of eight items, seven Downs reach the last.
    EXPECT_TRUE(run(kSitUps + kBoys + KeyScript{}(Esc)(Down, 7)(Enter)));  // "Main Menu"
    EXPECT_TRUE(screenBlank());
    // Enter takes Sit-Ups again, and the gender menu opens on Boys, one above "Main Menu  ".
    // Nothing was typed in either run, so the read-only file brings up no dialog.
    EXPECT_TRUE(run(kSitUps + kBoys + KeyScript{}(Esc)(Enter)(Down)(Enter)));  // "Main Menu  "
    EXPECT_TRUE(screenBlank());
}

TEST_F(TableMaintenanceTest, LeavingAfterAChangeSavesTheTables) {
    // Two backspaces clear the 11 before 42 is typed and stored. After Esc the menu stands on
    // Sit-Ups, where Up wraps to "Main Menu".
    EXPECT_TRUE(run(kSitUps + kBoys + KeyScript{}.text("\b\b42\r")(Esc)(Up)(Enter)));
    EXPECT_FALSE(program.tablesChanged);
    Program reloaded{hc.console};
    reloaded.programPath = path;
    loadDataTail(reloaded);
    EXPECT_EQ(sitUpsCell(reloaded.tables, kBoy, 5, 2), 42);
    EXPECT_EQ(tableBlock(reloaded.tables), tableBlock(program.tables));
}

TEST_F(TableMaintenanceTest, TypingWithoutStoringStillSavesOnLeaving) {
    makeReadOnly();
    // Esc drops the 7 and the cell keeps its 11, but typing has set tablesChanged. The save on
    // leaving is therefore attempted and stops at the dialog, so run() returns false.
    EXPECT_FALSE(run(kSitUps + kBoys + KeyScript{}.text("7")(Esc)(Up)(Enter)));
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(sitUpsCell(program.tables, kBoy, 5, 2), 11);
}

TEST_F(TableMaintenanceTest, LeavingRightAfterF3SavesNothingMore) {
    // Read-only once saved, so that a second save would bring the dialog.
    bool saved = false;
    hc.backend.onKey = [&](const Key& key) {
        // Tested before the flag is set, so the file turns read-only at the key after F3. Doing it
        // at F3 itself would make the save that F3 starts fail.
        if (saved) makeReadOnly();
        saved = saved || key == F3;
    };
    EXPECT_TRUE(run(kSitUps + kBoys + KeyScript{}.text("\b\b42\r")(F3)(Esc)(Up)(Enter)));
    EXPECT_FALSE(program.tablesChanged);
    EXPECT_TRUE(screenBlank());
    Program reloaded{hc.console};
    reloaded.programPath = path;
    loadDataTail(reloaded);
    EXPECT_EQ(sitUpsCell(reloaded.tables, kBoy, 5, 2), 42);
}

TEST_F(TableMaintenanceTest, AnAbandonedSaveOnLeavingStillLeaves) {
    makeReadOnly();
    // The last Esc answers the failure dialog. runTableMaintenance clears tablesChanged after
    // saveScoreTables returns, whether or not the tables were written.
    EXPECT_TRUE(run(kSitUps + kBoys + KeyScript{}.text("\b\b42\r")(Esc)(Up)(Enter).later(Esc)));
    EXPECT_FALSE(program.tablesChanged);
    EXPECT_TRUE(screenBlank());
    EXPECT_EQ(readFile(path), before);
}

}  // namespace
