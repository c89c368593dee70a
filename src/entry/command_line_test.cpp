// The command line as a table: what each argument list asks for, what it
// prints where, and the exit status.
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "version.h"

namespace {

std::string neverLocated() { throw std::logic_error("the program file is not needed"); }

struct Case {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    int status;
    bool usageOnOut;
    std::string errorLine;  // the one line on standard error before where help is
};

TEST(CommandLine, EachArgumentListAsATable) {
    const Case cases[] = {
        {{}, CommandLine::RunProgram, -1, false, ""},
        {{"--no-mouse"}, CommandLine::RunProgram, -1, false, ""},
        {{"--no-mouse", "--help"}, CommandLine::Wrong, 2, false, "ksm: one option at a time"},
        {{"--help"}, CommandLine::Help, 0, true, ""},
        {{"-h"}, CommandLine::Help, 0, true, ""},
        {{"--version"}, CommandLine::Version, 0, false, ""},
        {{"-V"}, CommandLine::Version, 0, false, ""},
        {{"--frobnicate"}, CommandLine::Wrong, 2, false, "ksm: unknown option '--frobnicate'"},
        {{"-v"}, CommandLine::Wrong, 2, false, "ksm: unknown option '-v'"},
        {{""}, CommandLine::Wrong, 2, false, "ksm: unknown option ''"},
        {{"--help", "--version"}, CommandLine::Wrong, 2, false, "ksm: one option at a time"},
        {{"-V", "--version"}, CommandLine::Wrong, 2, false, "ksm: one option at a time"},
        {{"--export-tables"}, CommandLine::Wrong, 2, false, "ksm: --export-tables needs a file name"},
        {{"--import-tables="}, CommandLine::Wrong, 2, false, "ksm: --import-tables needs a file name"},
        {{"--import-tables", "a.csv", "b.csv"}, CommandLine::Wrong, 2, false, "ksm: one option at a time"},
        {{"--export-tables=a.csv", "--help"}, CommandLine::Wrong, 2, false, "ksm: one option at a time"},
        {{"\x1b]0;owned\x07"}, CommandLine::Wrong, 2, false, "ksm: unknown option '\\x1b]0;owned\\x07'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        if (c.action == CommandLine::RunProgram) continue;
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(runCommandLine(command, {in, out, err}, neverLocated), c.status);
        EXPECT_EQ(out.str() == usageText(), c.usageOnOut);
        EXPECT_EQ(err.str(), c.errorLine.empty() ? "" : c.errorLine + "\nTry 'ksm --help'.\n");
    }
}

// --no-mouse, or KSM_MOUSE set to 0, off or no, leaves the mouse to the
// terminal; any other KSM_MOUSE takes it.
TEST(CommandLine, TheMouseIsTakenUnlessTheOptionOrTheEnvironmentSaysNo) {
    const CommandLine plain = parseCommandLine({}), noMouse = parseCommandLine({"--no-mouse"});
    EXPECT_TRUE(mouseWanted(plain, nullptr));
    EXPECT_FALSE(mouseWanted(noMouse, nullptr));
    EXPECT_FALSE(mouseWanted(noMouse, "1"));
    for (const char* off : {"0", "off", "no"}) EXPECT_FALSE(mouseWanted(plain, off)) << off;
    for (const char* on : {"1", "", "on", "yes"}) EXPECT_TRUE(mouseWanted(plain, on)) << on;
}

TEST(CommandLine, TheTableOptionsNameTheirFile) {
    const std::pair<std::vector<std::string>, CommandLine::Action> cases[] = {
        {{"--export-tables", "out.csv"}, CommandLine::ExportTables},
        {{"--export-tables=out.csv"}, CommandLine::ExportTables},
        {{"--import-tables", "--help"}, CommandLine::ImportTables},  // a file may have any name
    };
    for (const auto& [arguments, action] : cases) {
        CommandLine command = parseCommandLine(arguments);
        EXPECT_EQ(command.action, action);
        EXPECT_EQ(command.file, arguments.size() == 2 ? arguments[1] : "out.csv");
    }
    std::istringstream in;
    std::ostringstream out, err;
    auto lost = []() -> std::string {
        throw Failure(ErrorCode::FileNotFound, "cannot find the program file: No such file or directory");
    };
    EXPECT_EQ(runCommandLine(parseCommandLine({"--export-tables", "x.csv"}), {in, out, err}, lost), 1);
    EXPECT_EQ(err.str(), "ksm: cannot find the program file: No such file or directory\n");
}

TEST(CommandLine, VersionNamesTheReleaseAndTheCommitItWasBuiltFrom) {
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(runCommandLine(parseCommandLine({"--version"}), {in, out, err}, neverLocated), 0);
    EXPECT_EQ(out.str(), std::string("ksm ") + programVersion() + "\n");
    EXPECT_TRUE(out.str().starts_with("ksm 1.0.0")) << out.str();
    // Built from a git checkout, the commit is known; from bare sources it is not.
    const bool checkout = std::filesystem::exists(std::string(KSM_SOURCE_DIR) + "/.git");
    EXPECT_EQ(out.str().find("(commit ") != std::string::npos, checkout) << out.str();
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLine, UsageSaysWhatTheProgramIsAndHowItIsUsed) {
    const std::string usage = usageText();
    for (const char* part : {"Usage: ksm", "Orvane Program", "Esc", "F3", "program file", "CUPS", "LPDEST", "--help",
                             "--version", "--no-mouse", "KSM_MOUSE", "Shift"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
