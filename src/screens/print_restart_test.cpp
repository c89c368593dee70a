// A printer failure answered with Main Menu, through the whole program: every
// screen dropped, the main menu afresh on its first item, print-all mode off,
// and the later quit still writing the settings.
#include <gtest/gtest.h>

#include "capture_printer.h"
#include "headless_console.h"
#include "printer_setup.h"
#include "program_file_fixture.h"
#include "program_flow.h"
#include "tail_layout.h"

namespace {

constexpr uint8_t kHighlight = 0x1E;  // yellow on blue

struct PrintRestart : ::testing::Test {
    HeadlessConsole h;
    CapturePrinter printer;
    Program program{h.console};
    TempDir dir;
    Settings changed = settingsOf({0, -1, -1, -1});
    std::string fixturePath;
    ProgramLocator locateFixture = [this] { return fixturePath; };

    // Award music switched on, then one entry form, whose second line finds
    // the printer faulty; Esc in the problem box.
    void SetUp() override {
        program.printer = &printer;
        fixturePath = dir.file("ksm");
        const Settings delivered = settingsOf({0, -1, -1, 0});  // glittering, so effects run under the boxes
        writeFile(fixturePath, fixtureProgramBytes(delivered, patternTables(), patternTexts()));
        printer.failAt(3, ErrorCode::DeviceFault);
        auto& keys = h.backend;
        keys.pauseTicks(20);
        keys.typeText(" ");      // past the title
        keys.type(0, Scan::Up);  // round to "Program Settings"
        keys.type(0, Scan::Up);
        keys.type(13, Scan::Enter);
        keys.type(0, Scan::Up);  // from "Main Menu" to "Award Music"
        keys.type(13, Scan::Enter);
        keys.type(27, Scan::Esc);
        keys.type(0, Scan::Up);  // from "Program Settings" to "Printing Menu"
        keys.type(0, Scan::Up);
        keys.type(13, Scan::Enter);
        keys.type(0, Scan::Down);  // from "Main Menu" round to "Forms Menu"
        keys.type(13, Scan::Enter);
        keys.type(0, Scan::Up);  // from "Print All Forms" round to the entry form
        keys.type(0, Scan::Up);
        keys.type(13, Scan::Enter);
        keys.typeText("1");
        keys.type(13, Scan::Enter);
        keys.typeText("P");
        keys.pauseTicks(5);
        keys.type(27, Scan::Esc);
    }
};

}  // namespace

TEST_F(PrintRestart, MainMenuInTheProblemBoxStartsTheMenuAfreshOnItsFirstItem) {
    EXPECT_THROW(runProgram(program, locateFixture), ScriptExhausted);
    EXPECT_EQ(h.console.cellAt(7, 10).attr, kHighlight);   // "Compute Scores"
    EXPECT_NE(h.console.cellAt(10, 10).attr, kHighlight);  // "Printing Menu", chosen last, is not
    EXPECT_TRUE(program.tools.glitterA.active);
    ASSERT_EQ(printer.runs.size(), 1u);
    EXPECT_TRUE(printer.runs[0].ended);  // the job ended as it stood, no form feed
    EXPECT_EQ(printer.bytes(),
              buildPrinterSetup(program.settings.linePrinter.on()) + program.texts.entryFormText[0] + "\r\n");
}

TEST_F(PrintRestart, TheQuitAfterTheRestartStillWritesTheSettings) {
    h.backend.pauseTicks(5);
    h.backend.type(27, Scan::Esc);  // the highlight to "Quit Program"
    h.backend.type(13, Scan::Enter);
    EXPECT_THROW(runProgram(program, locateFixture), ScriptExhausted);  // at the closing image
    EXPECT_EQ(readFile(fixturePath).substr(kFixtureTailOffset, 8), settingsBytes(changed));
}
