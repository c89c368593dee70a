// The program file on a pseudo-terminal that speaks the progressive keyboard
// protocol: the protocol turned on after the start-up query, Esc taken at
// once, and the protocol popped on every way out, pushed again after a
// suspension; on a terminal that does not answer for it, nothing pushed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "menu_texts.h"
#include "program_pty.h"

namespace {

constexpr std::string_view kQuery = "\033[?u\033[c", kPush = "\033[>1u", kPop = "\033[<u";
constexpr std::string_view kLeaveAlternateScreen = "\033[?1049l";
// The keys as such a terminal sends them.
constexpr std::string_view kEsc = "\033[27u", kCtrlC = "\033[99;5u", kCtrlZ = "\033[122;5u";

bool mainMenu(const std::string& s) {
    return s.find("MAIN MENU") != std::string::npos && s.find(menu_text::quitProgram) != std::string::npos &&
           s.find("When Done") == std::string::npos;
}

struct ProgressiveKeys : ::testing::Test {
    std::filesystem::path dir;
    std::string program;
    void SetUp() override {
        // A copy: the settings written at the end must not touch the build's file.
        dir = std::filesystem::temp_directory_path() / ("ksm-progressive-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        program = (dir / "ksm").string();
        std::filesystem::copy_file(std::string(KSM_PROGRAM_FILE), program,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Started to the main menu, the protocol pushed after the query; where
    // the push stands in the output.
    std::size_t toMainMenu(ProgramPty& pty) {
        std::size_t query = pty.waitForOutput(kQuery, 0, "the keyboard query");
        std::size_t push = pty.waitForOutput(kPush, query, "the protocol turned on");
        pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
        pty.type(" ");
        pty.waitUntil(mainMenu, "the main menu");
        return push;
    }
};

// The protocol, pushed at `push`, is popped after it and before the
// alternate screen, on whose stack it lies, is left.
void expectPoppedOnLeaving(const std::string& output, std::size_t push) {
    const std::size_t from = push + kPush.size();
    std::size_t pop = output.find(kPop, from);
    ASSERT_NE(pop, std::string::npos) << "never popped";
    std::size_t leave = output.find(kLeaveAlternateScreen, from);
    ASSERT_NE(leave, std::string::npos) << "the alternate screen never left";
    EXPECT_LT(pop, leave);
    EXPECT_EQ(output.find(kPush, from), std::string::npos) << "pushed again on the way out";
}

}  // namespace

TEST_F(ProgressiveKeys, EscLeavesComputeScoresAtOnceAndQuitPopsTheProtocol) {
    ProgramPty pty(program, ProgramPty::Answers::ProgressiveKeys);
    std::size_t push = toMainMenu(pty);
    pty.type("\r");
    pty.waitForText("<ESC> When Done");
    pty.type(kEsc);
    pty.waitUntil(mainMenu, "the main menu again");
    // Esc at the menu goes to "Quit Program"; no wait is needed before Enter.
    pty.type(std::string(kEsc) + "\r");
    pty.waitForText("(PRESS ANY KEY)");
    pty.type(" ");
    int status = pty.waitForExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectPoppedOnLeaving(pty.output(), push);
}

TEST_F(ProgressiveKeys, EverySignalThatEndsTheProgramPopsTheProtocol) {
    struct Case {
        const char* name;
        int signal;             // sent from outside, or
        std::string_view keys;  // typed
    };
    for (const Case& c : {Case{"SIGTERM", SIGTERM, {}}, Case{"SIGHUP", SIGHUP, {}}, Case{"Ctrl-C", SIGINT, kCtrlC}}) {
        SCOPED_TRACE(c.name);
        ProgramPty pty(program, ProgramPty::Answers::ProgressiveKeys);
        std::size_t push = toMainMenu(pty);
        if (c.keys.empty()) {
            pty.signal(c.signal);
        } else {
            pty.type(c.keys);
        }
        int status = pty.waitForExit();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        expectPoppedOnLeaving(pty.output(), push);
    }
}

TEST_F(ProgressiveKeys, CtrlZPopsTheProtocolAndTheContinuationPushesItAgain) {
    ProgramPty pty(program, ProgramPty::Answers::ProgressiveKeys);
    std::size_t push = toMainMenu(pty);
    pty.type(kCtrlZ);
    std::size_t pop = pty.waitForOutput(kPop, push, "the protocol popped on Ctrl-Z");
    EXPECT_LT(pop, pty.waitForOutput(kLeaveAlternateScreen, push, "the alternate screen left"));
    pty.waitUntil([&pty](const std::string&) { return pty.stopped(); }, "the program to stop");
    pty.signal(SIGCONT);
    std::size_t again = pty.waitForOutput(kPush, pop, "the protocol pushed again");
    pty.waitUntil(mainMenu, "the main menu drawn again");
    // Still on: Esc at once, and the way out pops it.
    pty.type(std::string(kEsc) + "\r");
    pty.waitForText("(PRESS ANY KEY)");
    pty.signal(SIGTERM);
    pty.waitForExit();
    expectPoppedOnLeaving(pty.output(), again);
}

// Stopped and continued from outside (no Ctrl-Z, so nothing was popped):
// the protocol is not pushed a second time, which one pop at the end would
// leave on the terminal's stack.
TEST_F(ProgressiveKeys, AStopFromOutsidePushesNothingMore) {
    ProgramPty pty(program, ProgramPty::Answers::ProgressiveKeys);
    std::size_t push = toMainMenu(pty);
    pty.signal(SIGSTOP);
    pty.waitUntil([&pty](const std::string&) { return pty.stopped(); }, "the program to stop");
    pty.signal(SIGCONT);
    pty.type("\r");  // read after the continuation has been handled
    pty.waitForText("<ESC> When Done");
    pty.signal(SIGTERM);
    pty.waitForExit();
    expectPoppedOnLeaving(pty.output(), push);
}

// A terminal that does not answer for the protocol gets nothing pushed, and
// its lone Esc still works after the wait.
TEST_F(ProgressiveKeys, ATerminalWithoutTheProtocolGetsNoPush) {
    for (ProgramPty::Answers answers : {ProgramPty::Answers::DeviceAttributes, ProgramPty::Answers::Nothing}) {
        SCOPED_TRACE(static_cast<int>(answers));
        ProgramPty pty(program, answers);
        pty.waitForOutput(kQuery, 0, "the keyboard query");
        pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
        pty.type(" ");
        pty.waitUntil(mainMenu, "the main menu");
        pty.type("\r");
        pty.waitForText("<ESC> When Done");
        pty.type("\033");
        pty.waitUntil(mainMenu, "the main menu again");
        pty.signal(SIGTERM);
        pty.waitForExit();
        EXPECT_EQ(pty.output().find("\033[>"), std::string::npos);
        EXPECT_EQ(pty.output().find(kPop), std::string::npos);
    }
}
