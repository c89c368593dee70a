// Start-up and shutdown on the headless console: the title and its row-20
// messages, typed-ahead keys, the error box of a cut program file, the
// closing image, and what reaches the program file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "data_tail.h"
#include "golden.h"
#include "headless_console.h"
#include "program_file_fixture.h"
#include "program_flow.h"
#include "screen_text.h"
#include "unprivileged.h"

namespace {

struct StartupTest : ::testing::Test {
    HeadlessConsole h;
    Program program{h.console};
    TempDir dir;
    Settings delivered = settingsOf({-1, 0, 0x5903, -1});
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
    EXPECT_EQ(h.console.cellAt(20, 22).attr, 78);    // steady yellow on red
    EXPECT_TRUE(program.settings.linePrinter.on());  // 03 59 counts as on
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
    EXPECT_EQ(end.message, "ksm: Error:  62 Happened. The data tail of " + fixturePath +
                               " is cut short or damaged; rebuild or reinstall it.\n");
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
    EXPECT_EQ(end.message, "ksm: Error:  53 Happened. Cannot open " + fixturePath + ": No such file or directory.\n");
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
    expected.linePrinter.set(false);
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

namespace {

struct NotSavedCase {
    const char* name;
    std::function<void(const std::string& path)> change;  // after the start-up
    bool settingsChanged;
    bool unprivileged;  // quits as a user without root's rights
    const char* says;   // in the line on standard error; none when null
};

}  // namespace

TEST(Shutdown, SettingsThatCannotBeWrittenAreToldOnStandardErrorAfterASilentScreen) {
    const NotSavedCase cases[] = {
        {"a read-only program file", [](const std::string& p) { ::chmod(p.c_str(), 0444); }, true, false,
         "ksm: the settings were not saved (error 70: the program file /"},
        {"a file replaced by another program while the program ran",
         [](const std::string& p) {
             std::string bytes = readFile(p);
             bytes[50] = 'x';  // in the image, before the tail
             writeFile(p + ".new", bytes);
             ::rename((p + ".new").c_str(), p.c_str());
         },
         true, false, "now holds another program (rebuilt or replaced while this one ran); nothing was written"},

        {"a file with a second hard link", [](const std::string& p) { ::link(p.c_str(), (p + ".2").c_str()); }, true,
         false, "has 2 hard links"},
        {"a folder that may not be written",
         [](const std::string& p) {
             std::string dir = p.substr(0, p.rfind('/'));
             if (::geteuid() == 0) {
                 ::chown(p.c_str(), 65534, 65534);
                 ::chmod(dir.c_str(), 0755);  // root's, and closed to anyone else
             } else {
                 ::chmod(dir.c_str(), 0555);
             }
         },
         true, true, "cannot make a new copy of the program file in /"},
        {"unchanged settings in a read-only file", [](const std::string& p) { ::chmod(p.c_str(), 0444); }, false, false,
         nullptr},
    };
    for (const NotSavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessConsole h;
        Program program{h.console};
        TempDir dir;
        const std::string path = dir.file("ksm");
        writeFile(path, fixtureProgramBytes(settingsOf({-1, 0, 0x5903, -1}), patternTables(), patternTexts()));
        h.backend.pauseTicks(20);
        h.backend.typeText(" ");
        runStartup(program, [&] { return path; });
        c.change(path);
        const std::string before = readFile(path);
        if (c.settingsChanged) program.settings.glittering.set(true);
        h.backend.typeText("x");  // at the closing image
        auto quit = [&] {
            try {
                runShutdown(program);
            } catch (const ProgramExit& e) {
                return e.status == 0 ? e.message : "status " + std::to_string(e.status);
            }
            return std::string("no end");
        };
        const std::string said = c.unprivileged ? asUnprivileged(quit) : quit();
        ::chmod(dir.path.c_str(), 0700);
        if (c.says) {
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        EXPECT_TRUE(readFile(path) == before) << "the program file was written";
        EXPECT_EQ(h.console.cellAt(10, 40), (ScreenCell{' ', 7}));  // the closing image's screen, cleared
    }
}
