// Saving the score tables into a real program file in a temporary directory:
// the bytes it may change, the failure dialog on a read-only file and on a
// file that cannot grow, retrying and abandoning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data_tail.h"
#include "file_size_limit.h"
#include "golden.h"
#include "headless_console.h"
#include "key_script.h"
#include "ksmtbl.h"
#include "program_file_fixture.h"
#include "screen_text.h"
#include "table_cells.h"
#include "unsaved.h"

namespace {

using namespace Keys;

struct SaveTablesTest : testing::Test {
    ActingConsole ac;
    ActingBackend& backend = ac.backend;
    Console& console = ac.console;
    Program program{console};
    // Run as the retry key is taken, as a user who mends the disk before
    // pressing R would.
    std::function<void()> mend;
    TempDir dir;
    std::string path = dir.file("ksm");
    std::string before;

    void SetUp() override {
        backend.onKey = [this](const Key& key) {
            if ((key.ch == 'R' || key.ch == 'r') && mend) mend();
        };
        before = fixtureProgramBytes(settingsOf({-1, 0, 0x5903, -1}), patternTables(), patternTexts());
        writeFile(path, before);
        program.programPath = path;
        loadDataTail(program);
        sitUpsCell(program.tables, kGirl, 5, 2) = 99;
        modPullUpsCell(program.tables, 19, 145) = -3;
    }
    std::string failureText() const { return screenText(console, 9, 25, 31); }
    // The bytes the save should leave: the old file with the new block.
    std::string saved() const {
        std::string expected = before;
        expected.replace(kFixtureTailOffset + 8, kTableBlockBytes, tableBlockBytes(program.tables));
        return expected;
    }
};

TEST_F(SaveTablesTest, OnlyTheTableBlockChanges) {
    saveScoreTables(program);
    const std::string after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= kFixtureTailOffset + 8 && i < kFixtureTailOffset + 36368) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i - kFixtureTailOffset << " of the tail";
    }
    EXPECT_EQ(after, saved());
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
    EXPECT_EQ(screenText(console, 10, 1), std::string(80, ' '));  // the wait box is gone
}

// The terminal shows the wait box while the file is written, however long a
// slow disk takes.
TEST_F(SaveTablesTest, TheWaitBoxIsInViewWhileTheTablesAreWritten) {
    saveScoreTables(program);
    EXPECT_EQ(screenText(backend.presented, 10, 27, 27), "Please Wait...Saving Tables");
}

TEST_F(SaveTablesTest, AReadOnlyFileBringsTheDialogOnEverySaveAndEscKeepsItWhole) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        if (save == 3) loadDataTail(program);  // tables the file already holds
        KeyScript{}.later(Esc).typeInto(backend);
        saveScoreTables(program);
        EXPECT_TRUE(backend.scriptDone());
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
        // The dialog's rectangle is blanked and the screen left so.
        EXPECT_EQ(screenText(console, 10, 20, 41), std::string(41, ' '));
        EXPECT_EQ(console.cellAt(10, 20).attr, makeAttribute(Colour::Yellow, Colour::Black));
    }
}

TEST_F(SaveTablesTest, MemoryKeepsTheValuesAReadOnlyFileRefused) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    KeyScript{}.later(Esc).typeInto(backend);
    saveScoreTables(program);
    EXPECT_EQ(sitUpsCell(program.tables, kGirl, 5, 2), 99);
}

TEST_F(SaveTablesTest, TheFailureDialogGolden) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    KeyScript{}.later(Q).typeInto(backend);  // ignored
    EXPECT_THROW(saveScoreTables(program), ScriptExhausted);
    EXPECT_EQ(failureText(), "SAVED because of a disk or file");
    EXPECT_TRUE(matchesGolden(console, "save_tables_failure.txt"));
}

TEST_F(SaveTablesTest, RetryAfterTheFaultIsMendedCompletesAndALaterSaveSucceeds) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    mend = [&] { ::chmod(path.c_str(), 0755); };
    KeyScript{}.later(Q)(r).typeInto(backend);
    saveScoreTables(program);
    EXPECT_TRUE(backend.scriptDone());
    EXPECT_EQ(readFile(path), saved());

    pullUpsCell(program.tables, kBoy, 12, 7) = 1;
    saveScoreTables(program);
    EXPECT_EQ(readFile(path), saved());
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
}

TEST_F(SaveTablesTest, RetryWhileTheFaultLastsBringsTheDialogBack) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    KeyScript{}.later(R).typeInto(backend);
    EXPECT_THROW(saveScoreTables(program), ScriptExhausted);
    EXPECT_EQ(failureText(), "SAVED because of a disk or file");
    EXPECT_EQ(readFile(path), before);
}

// The copy cannot grow past a limit on file size, as on a full disk: the
// save fails part-way through the copy and carries on once space is freed.
TEST_F(SaveTablesTest, ASaveThatFailsPartWayIsCarriedOnAfterSpaceIsFreed) {
    FileSizeLimit full(kFixtureTailOffset + 20000);  // inside the table block
    mend = [&] { full.lift(); };
    KeyScript{}.later(R).typeInto(backend);
    saveScoreTables(program);
    EXPECT_TRUE(backend.scriptDone());
    EXPECT_EQ(readFile(path), saved());
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
}

TEST_F(SaveTablesTest, AbandoningAPartWaySaveKeepsTheOldFileWhole) {
    {
        FileSizeLimit full(kFixtureTailOffset + 20000);
        KeyScript{}.later(Esc).typeInto(backend);
        saveScoreTables(program);
    }
    EXPECT_TRUE(backend.scriptDone());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
}

// The glitter around the dialog keeps off its reason as it keeps off the box.
TEST_F(SaveTablesTest, TheGlitterLeavesTheReasonUnderTheDialogWhole) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    program.settings.glittering.set(true);
    startGlitter(program.tools, GlitterId::B, 1, 1, kScreenRows, kScreenColumns, Colour::Black, 3, 0);
    std::string shown;
    backend.onKey = [&](const Key& key) {
        if (key.ch == KeyChar::Esc) shown = screenText(console, 16, 19, 43);
    };
    backend.pauseTicks(200);
    backend.type(Keys::Esc);
    saveScoreTables(program);
    stopAllEffects(program.tools);
    EXPECT_EQ(shown, "Error 70: the program file ksm is read-only");
}

// Another copy holds the folder's lock all the while: the wait goes by in
// the console's ticks with the wait box shown, as every wait does, and ends
// in the dialog with its reason.
TEST_F(SaveTablesTest, WhileAnotherCopyHoldsTheLockTheScreenLivesAndTheDialogSaysWhy) {
    FolderLock other;
    other.take(dir.path, true);
    long ticks = 0;
    std::string shownMeanwhile;
    const TickHandle counting = console.addTickHandler([&] {
        if (++ticks == 100) shownMeanwhile = screenText(backend.presented, 10, 27, 27);
    });
    backend.pauseTicks(250);
    backend.type(Keys::Esc);
    saveScoreTables(program);
    EXPECT_GE(ticks, static_cast<long>(kLockWait.count() / 1000 * kTicksPerSecond) - 1);
    EXPECT_EQ(shownMeanwhile, "Please Wait...Saving Tables");
    EXPECT_NE(program.tablesRefused.find("another copy of the program is still saving into"), std::string::npos)
        << program.tablesRefused;
    EXPECT_EQ(readFile(path), before);
}

struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path)> refuse;
    const char* shown;  // under the dialog
};

// Every refused save says why, under the dialog (the file's folder left
// out) and in the line said at quit with the cells not kept.
TEST_F(SaveTablesTest, ARefusedSaveSaysWhyUnderTheDialogAndAgainAtQuit) {
    const RefusalCase cases[] = {
        {"read-only", [](const std::string& p) { ::chmod(p.c_str(), 0444); },
         "Error 70: the program file ksm is read-only"},
        {"hard-linked", [](const std::string& p) { ::link(p.c_str(), (p + ".2").c_str()); },
         "Error 75: the program file ksm has 2 hard links, which a new copy would split"},
        {"replaced by another program",
         [](const std::string& p) {
             std::string bytes = readFile(p);
             bytes[50] = 'x';  // in the image, before the tail
             writeFile(p, bytes);
         },
         "Error 75: the program file ksm now holds another program (rebuilt or replaced while this one ran);"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, before);
        ::unlink((path + ".2").c_str());
        loadDataTail(program);
        sitUpsCell(program.tables, kGirl, 5, 2) = 99;
        c.refuse(path);
        std::string shown;
        backend.onKey = [&](const Key& key) {
            if (key.ch != KeyChar::Esc) return;
            // The lines joined, their centring spaces as one.
            for (int row = 16; row <= 18; ++row) shown += " " + screenText(console, row, 1, 80);
            shown.erase(std::unique(shown.begin(), shown.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                        shown.end());
        };
        KeyScript{}.later(Esc).typeInto(backend);
        saveScoreTables(program);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(screenText(console, 16, 1, 80), std::string(80, ' '));  // gone with the dialog
        const std::string said = unsavedTablesText(program, program.tablesRefused);
        EXPECT_NE(said.find("ksm: the tables were not saved (error "), std::string::npos) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find("cells not kept: 1 of Sit-Ups"), std::string::npos) << said;
        ::chmod(path.c_str(), 0644);
    }
}

}  // namespace

// The dialog's "<R>=Retry Save" is columns 24 to 37 of row 13 and
// "<Esc>=Abort Save" columns 40 to 55; its text and frame take no clicks.
TEST_F(SaveTablesTest, AClickOnADialogLegendIsItsKey) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    KeyScript{}.click(10, 30, KeyScript::kPauseTicks).click(7, 40).click(13, 38).click(13, 45).typeInto(backend);
    saveScoreTables(program);
    EXPECT_EQ(readFile(path), before);

    mend = [&] { ::chmod(path.c_str(), 0755); };
    backend.onKey = [this](const Key& key) {
        if (key.mouse == Mouse::Press && key.row == 13 && mend) mend();
    };
    KeyScript{}.click(13, 24, KeyScript::kPauseTicks).typeInto(backend);
    saveScoreTables(program);
    EXPECT_EQ(readFile(path), saved());
}
