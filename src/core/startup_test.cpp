// Start-up and shutdown on the headless console: the title and its row-20
// messages, typed-ahead keys, the error box of a cut program file, the
// closing image, and what reaches the program file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data_tail.h"
#include "golden.h"
#include "headless_console.h"
#include "printer_setup.h"
#include "program_file_fixture.h"
#include "program_flow.h"
#include "screen_text.h"

namespace {

struct StartupTest : ::testing::Test {
    HeadlessConsole h;
    Program program{h.console};
    TempDir dir;
    Settings delivered{-1, 0, 0x5903, -1};
    std::string fixturePath;
    ProgramLocator locateFixture = [this] { return fixturePath; };

    void SetUp() override {
        fixturePath = dir.file("ksm");
        writeFile(fixturePath, fixtureProgramBytes(delivered, patternTables(), patternTexts()));
    }
    // A key typed once the program waits under the title.
    void pastTheTitle() {
        h.backend.pauseTicks(20);
        h.backend.typeText(" ");
    }
    // Runs the program until it ends; returns its exit.
    ProgramExit run() {
        try {
            runProgram(program, locateFixture);
        } catch (const ProgramExit& e) {
            return e;
        }
        return {-99, "runProgram returned"};
    }
};

}  // namespace

TEST_F(StartupTest, WaitsForANewKeyUnderTheTitleWithTheSettingsLoaded) {
    h.backend.typeText("ab");  // typed while the program loads: discarded
    EXPECT_THROW(runStartup(program, locateFixture), ScriptExhausted);
    EXPECT_TRUE(h.backend.scriptDone());
    EXPECT_EQ(screenText(h.console, 20, 22, 37), "PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    EXPECT_EQ(h.console.cellAt(20, 22).attr, 78);            // steady yellow on red
    EXPECT_EQ(program.printerSetup, buildPrinterSetup(-1));  // 03 59 counts as on
    EXPECT_EQ(program.programPath, fixturePath);
    EXPECT_TRUE(matchesGolden(h.console, "startup_press_any_key.txt"));
}

TEST_F(StartupTest, ACutProgramFileShowsError62OverTheTitleAndEndsWithoutWriting) {
    std::string whole = readFile(fixturePath);
    writeFile(fixturePath, whole.substr(0, whole.size() - 40));
    const std::string before = readFile(fixturePath);
    h.backend.pauseTicks(30);
    h.backend.typeText(" ");
    ProgramExit end = run();
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "ksm: Error:  62 Happened.\n");
    EXPECT_EQ(screenText(h.console, 9, 30, 20), "Error:  62 Happened.");
    EXPECT_EQ(screenText(h.console, 20, 1).find("PLEASE PRESS"), std::string::npos);
    EXPECT_EQ(readFile(fixturePath), before);
    EXPECT_TRUE(matchesGolden(h.console, "startup_error_62.txt"));
}

TEST_F(StartupTest, AMissingProgramFileIsError53) {
    fixturePath = dir.file("missing");
    pastTheTitle();
    ProgramExit end = run();
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "ksm: Error:  53 Happened.\n");
}

TEST_F(StartupTest, QuitWritesTheSettingsAndShowsTheClosingImage) {
    pastTheTitle();
    h.backend.type(0, Scan::Up);  // from "Compute Scores" round to "Quit Program"
    h.backend.type(0, Scan::Up);  // "Program Settings"
    h.backend.type(13, Scan::Enter);
    h.backend.type(0, Scan::Up);      // from "Main Menu" to "Award Music"
    h.backend.type(0, Scan::Up);      // "Printer: Line Printer"
    h.backend.type(13, Scan::Enter);  // now "Printer: Lazer"
    h.backend.type(27, Scan::Esc);    // back to the main menu
    h.backend.type(27, Scan::Esc);    // the highlight moves to "Quit Program"
    h.backend.type(13, Scan::Enter);
    EXPECT_THROW(run(), ScriptExhausted);  // waiting at the closing image
    EXPECT_TRUE(matchesGolden(h.console, "shutdown_closing_image.txt"));

    Settings expected = delivered;
    expected.linePrinter = 0;
    EXPECT_EQ(readFile(fixturePath).substr(kFixtureTailOffset, 8), settingsBytes(expected));
}

TEST_F(StartupTest, AKeyTypedBeforeTheClosingImageEndsItsWait) {
    pastTheTitle();
    h.backend.type(27, Scan::Esc);
    h.backend.type(13, Scan::Enter);
    h.backend.typeText("x");  // typed ahead while the settings are written
    ProgramExit end = run();
    EXPECT_EQ(end.status, 0);
    for (int c = 1; c <= kScreenColumns; ++c) ASSERT_EQ(h.console.cellAt(10, c), (ScreenCell{' ', 7}));
}

TEST_F(StartupTest, AReadOnlyProgramFileStillEndsNormallyAndKeepsNothing) {
    ASSERT_EQ(::chmod(fixturePath.c_str(), 0444), 0);
    const std::string before = readFile(fixturePath);
    pastTheTitle();
    h.backend.type(27, Scan::Esc);
    h.backend.type(13, Scan::Enter);
    h.backend.typeText("x");
    EXPECT_EQ(run().status, 0);
    EXPECT_EQ(readFile(fixturePath), before);
}
