// The program file on a pseudo-terminal that takes SGR mouse reports: the
// reports turned on once the screen is seen and off on every way out, off
// during a suspension and on again after it; clicks on menu items and
// legends, the wheel on a page; and neither --no-mouse (with a class file
// too) nor KSM_MOUSE=0 turn them on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "menu_texts.h"
#include "program_pty.h"

namespace {

constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h", kMouseOff = "\033[?1006l\033[?1000l";
constexpr std::string_view kLeaveAlternateScreen = "\033[?1049l";

// A click of the first button on the window's 1-based cell, as the terminal
// reports it: the press, then the release.
std::string click(int row, int column) {
    const std::string cell = std::to_string(column) + ";" + std::to_string(row);
    return "\033[<0;" + cell + "M\033[<0;" + cell + "m";
}
std::string wheelDown(int row, int column) {
    return "\033[<65;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

bool shows(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }
bool mainMenu(const std::string& s) { return shows(s, "MAIN MENU") && shows(s, menu_text::quitProgram); }

struct MouseReports : ::testing::Test {
    std::filesystem::path dir;
    std::string program;
    void SetUp() override {
        // A copy: the settings written at the end must not touch the build's file.
        dir = std::filesystem::temp_directory_path() / ("ksm-mouse-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        program = (dir / "ksm").string();
        std::filesystem::copy_file(std::string(KSM_PROGRAM_FILE), program,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// The reports, turned on at `on`, are turned off after it and before the
// alternate screen is left, and not on again.
void expectOffOnLeaving(const std::string& output, std::size_t on) {
    const std::size_t from = on + kMouseOn.size();
    const std::size_t off = output.find(kMouseOff, from);
    ASSERT_NE(off, std::string::npos) << "never turned off";
    const std::size_t leave = output.find(kLeaveAlternateScreen, from);
    ASSERT_NE(leave, std::string::npos) << "the alternate screen never left";
    EXPECT_LT(off, leave);
    EXPECT_EQ(output.find(kMouseOn, from), std::string::npos) << "turned on again on the way out";
}

}  // namespace

// The main menu's items start in column 10 of rows 7 to 13; the about
// pages' footer is row 23 with "<ESC>=Main Menu" from column 4.
TEST_F(MouseReports, ClicksChooseItemsTheWheelTurnsAPageAndQuitTurnsTheReportsOff) {
    ProgramPty pty(program);
    const std::size_t on = pty.waitForOutput(kMouseOn, 0, "the reports turned on");
    pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    pty.type(click(20, 40));
    pty.waitUntil(mainMenu, "the main menu");
    pty.type(click(12, 15));  // Program Settings
    pty.waitForText("SETTINGS MENU");
    pty.type(click(11, 8));  // its Main Menu
    pty.waitUntil(mainMenu, "the main menu again");
    pty.type(click(20, 20) + click(3, 20) + click(8, 15));  // two outside every item, then About
    pty.waitForText("Page 1 of 15");
    pty.type(wheelDown(12, 40));
    pty.waitForText("Page 2 of 15");
    pty.settle(200);  // the transition's last pause: a click then is dropped
    pty.type(click(23, 5));
    pty.waitUntil(mainMenu, "the main menu after the pages");
    pty.type(click(13, 12));  // Quit Program
    pty.waitForText("(PRESS ANY KEY)");
    pty.type(click(12, 40));
    int status = pty.waitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectOffOnLeaving(pty.output(), on);
}

TEST_F(MouseReports, CtrlZTurnsTheReportsOffAndTheContinuationOnAgain) {
    ProgramPty pty(program);
    const std::size_t on = pty.waitForOutput(kMouseOn, 0, "the reports turned on");
    pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    pty.type("\x1a");  // Ctrl-Z
    const std::size_t off = pty.waitForOutput(kMouseOff, on, "the reports off on Ctrl-Z");
    EXPECT_LT(off, pty.waitForOutput(kLeaveAlternateScreen, on, "the alternate screen left"));
    pty.waitUntil([&pty](const std::string&) { return pty.stopped(); }, "the program to stop");
    pty.signal(SIGCONT);
    const std::size_t again = pty.waitForOutput(kMouseOn, off, "the reports on again");
    pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    pty.type(click(20, 40));
    pty.waitUntil(mainMenu, "the main menu, by a click");
    pty.signal(SIGTERM);
    pty.waitForExit();
    expectOffOnLeaving(pty.output(), again);
}

// In a window too small for the screen the reports wait; they come on once
// the window has grown.
TEST_F(MouseReports, TheReportsWaitForAWindowLargeEnough) {
    ProgramPty pty(program, ProgramPty::Answers::DeviceAttributes, 20, 70);
    pty.waitForText("70");
    pty.settle(200);
    EXPECT_EQ(pty.output().find(kMouseOn), std::string::npos);
    pty.signal(SIGTERM);
    pty.waitForExit();
}

TEST_F(MouseReports, NoMouseAndKsmMouseZeroLeaveTheMouseToTheTerminal) {
    struct Case {
        std::vector<std::string> arguments, environment;
        const char* classScreen;  // what the class screen shows, when a class file is named
    };
    // A class file, with the option after it and shortened: the class screen opens.
    const std::string classFile = (dir / "class.csv").string();
    for (const Case& c : {Case{{"--no-mouse"}, {}, nullptr}, Case{{}, {"KSM_MOUSE=0"}, nullptr},
                          Case{{classFile, "--no-m"}, {}, "Pupils 0"}}) {
        SCOPED_TRACE(c.arguments.empty() ? c.environment[0] : c.arguments.back());
        ProgramPty pty(program, ProgramPty::Answers::DeviceAttributes, 25, 80, c.arguments, c.environment);
        if (c.classScreen) {
            pty.waitForText(c.classScreen);
            pty.settle(200);
        } else {
            pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
            pty.type(" ");
            pty.waitUntil(mainMenu, "the main menu");
        }
        pty.signal(SIGTERM);
        pty.waitForExit();
        EXPECT_EQ(pty.output().find("\033[?1000h"), std::string::npos);
    }
}
