// The command line as tables: what each argument list asks for, and what a
// wrong one says; help, version and where the mouse goes.
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "capture_printer.h"
#include "version.h"

namespace {

// Checks the parser and the carrying out of its result without a terminal, a real printer or the
// process's own streams. Argument lists stand in tables: asked() turns a parsed command line into
// one line of text to compare, while Ran parses and runs one, keeping its output, messages and
// status. Ran's locator is this throwing function unless a test passes another, so a command that
// should not need the program file fails its test if it looks for it.
std::string neverLocated() { throw std::logic_error("the program file is not needed"); }

// The order of the members matters. They are initialised as declared, and `status` is set by
// running the command, which already uses the printer and the three streams; it has to stay last.
struct Ran {
    CapturePrinter printer;
    std::istringstream in;
    std::ostringstream out, err;
    int status;
    Ran(const std::vector<std::string>& arguments, ProgramLocator locate = neverLocated)
        : status(runCommandLine(parseCommandLine(arguments), {in, out, err, std::move(locate), printer})) {}
};

// What a command line asks for, in a line: the action and whatever differs
// from what it is without options.
std::string asked(const CommandLine& c) {
    // Indexed by the value of CommandLine::Action, so the words must keep the enum's order, from
    // RunProgram at 0 to Wrong at 7. An action added to the enum needs its word in the same place.
    const char* actions[] = {"run", "help", "version", "export", "import", "score", "template", "wrong"};
    const ClassOptions& o = c.classOptions;
    std::string line = actions[c.action];
    // `what` is built before `given` is looked at, so each call below must be able to form its
    // text even when the option is absent.
    auto add = [&line](bool given, const std::string& what) { line += given ? " " + what : ""; };
    add(!c.file.empty(), "file=" + c.file);
    add(!c.classFile.empty(), "class=" + c.classFile);
    add(!c.mouse, "no-mouse");
    add(!o.input.empty(), "input=" + o.input);
    // "-" is the output's value when no option sets it, so naming it outright with `-o -` leaves
    // no trace in the line.
    add(o.output != "-", "output=" + o.output);
    add(o.print, "print");
    add(!o.printTo.empty(), "print-to=" + o.printTo);
    add(!o.school.empty(), "school=" + o.school);
    // The season shows as its enum number: winter is 2 and final is 3 in the cases below.
    add(o.season != Season::None, "season=" + std::to_string(static_cast<int>(o.season)));
    // Three states: not given adds nothing, otherwise "on" or "off". value_or keeps the text well
    // formed when there is no value, since it is built in that case too.
    add(o.modifiedTables.has_value(), "modified=" + std::string(o.modifiedTables.value_or(false) ? "on" : "off"));
    return line;
}

// Options in any order, short forms, values after "=" or as the next
// argument, unique prefixes of the long names, and "--" ending the options.
TEST(CommandLine, WhatEachArgumentListAsksFor) {
    // Some rows rest on getopt_long's rules. "--no" is enough because only --no-mouse begins so;
    // "-oout.csv" carries its value joined to the letter; a lone "-" is an operand, not an option.
    // An option that needs a value takes the next word whatever it looks like, so "--import-tables
    // --help" names a file, whereas "--help" after "--" is the class file.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "run"},
        {{"--no-mouse"}, "run no-mouse"},
        {{"class.csv", "--no-mouse"}, "run class=class.csv no-mouse"},
        {{"--no-mouse", "class.csv"}, "run class=class.csv no-mouse"},
        {{"--no-mouse", "--", "--help"}, "run class=--help no-mouse"},
        {{"--no"}, "run no-mouse"},
        {{"-"}, "run class=-"},
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        {{"-V"}, "version"},
        {{"--vers"}, "version"},
        {{"--export-tables", "out.csv"}, "export file=out.csv"},
        {{"--export-tables=out.csv"}, "export file=out.csv"},
        {{"--ex", "out.csv"}, "export file=out.csv"},
        {{"--import-tables", "--help"}, "import file=--help"},  // a file may have any name
        {{"--output", "out.csv", "--score-class", "in.csv"}, "score input=in.csv output=out.csv"},
        {{"--score-class", "in.csv", "-o", "out.csv"}, "score input=in.csv output=out.csv"},
        {{"-oout.csv", "--sco=in.csv"}, "score input=in.csv output=out.csv"},
        {{"--score-class", "-", "--output", "a", "--output=b"}, "score input=- output=b"},  // the last one holds
        {{"--score-class", "in.csv", "--print", "--school", "Elm", "--season", "winter", "--mod=off"},
         "score input=in.csv print school=Elm season=2 modified=off"},
        {{"--score-class", "in.csv", "--print-to", "p.prn", "--season=final", "--modified-tables", "on"},
         "score input=in.csv print-to=p.prn season=3 modified=on"},
        {{"--class-template", "-o", "t.csv"}, "template output=t.csv"},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(asked(parseCommandLine(arguments)), expected) << testing::PrintToString(arguments);
}

// Options after the class file are options even when POSIXLY_CORRECT asks
// getopt_long to stop at the first argument that is not one.
TEST(CommandLine, OptionsAfterTheClassFileWhateverTheEnvironment) {
    // The variable has to be set before the parse, as getopt_long reads it when it starts afresh,
    // which the parser forces by setting optind to 0. It is removed before the check, so that
    // later tests in this process do not inherit it.
    setenv("POSIXLY_CORRECT", "1", 1);
    const CommandLine command = parseCommandLine({"class.csv", "--no-mouse"});
    unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(asked(command), "run class=class.csv no-mouse");
}

// A wrong command line says what is wrong in one line, where help is in a
// second, writes nothing else and exits 2.
TEST(CommandLine, EachWrongCommandLineInOneLine) {
    // The reasons come from several stages. In "-hv" the h is accepted and only the v is named.
    // "--pri" begins both --print and --print-to, while "--print" in full is an exact name and is
    // taken. Ambiguous names are listed in the order of the option table. Control bytes in an
    // argument come back as visible text such as \x1b, so the message cannot steer the terminal.
    // The --school, --sheet and "--print and --print-to" refusals are made by wrongClassOptions,
    // after all options are read.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frobnicate=3"}, "unknown option '--frobnicate=3'"},
        {{"-v"}, "unknown option '-v'"},
        {{"-hv"}, "unknown option '-v'"},
        {{"--\x1b]0;owned\x07"}, "unknown option '--\\x1b]0;owned\\x07'"},
        {{"--pri"}, "option '--pri' is ambiguous: --print or --print-to"},
        {{"--s=x"}, "option '--s' is ambiguous: --score-class, --school, --season or --sheet"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--no-m=1"}, "--no-mouse takes no value"},
        {{"--help", "--version"}, "--help and --version go one at a time"},
        {{"-V", "--version"}, "--version is given twice"},
        {{"--export-tables=a.csv", "--help"}, "--export-tables and --help go one at a time"},
        {{"--score-class", "a.csv", "--class-template"}, "--score-class and --class-template go one at a time"},
        {{"--no-mouse", "--help"}, "--no-mouse does not go with --help"},
        {{"--class-template", "--print"}, "--print does not go with --class-template"},
        {{"--output", "out.csv"}, "--output goes with --score-class or --class-template"},
        {{"class.csv", "--print"}, "--print goes with --score-class"},
        {{"--export-tables"}, "--export-tables needs a file name"},
        {{"--import-tables="}, "--import-tables needs a file name"},
        {{"--score-class"}, "--score-class needs a value"},
        {{"--score-class", "a.csv", "-o"}, "--output needs a value"},
        {{"--import-tables", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        {{"--score-class", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        {{"a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        {{""}, "the class file's name is empty"},
        {{"--score-class", "a.csv", "--modified-tables", "maybe"}, "--modified-tables is on or off, not 'maybe'"},
        {{"--score-class", "a.csv", "--season", "spring", "--print"},
         "--season is fall, winter or final, not 'spring'"},
        {{"--score-class", "a.csv", "--school", "X"}, "--school and --season go with --print or --print-to"},
        {{"--score-class", "a.csv", "--print", "--print-to", "p"}, "--print and --print-to go one at a time"},
        {{"--score-class", "a.csv", "--sheet", "S"},
         "--sheet goes with a spreadsheet file (.xlsx, .ods); a.csv is none"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        // With the throwing locator as default, a wrong command line that got as far as looking
        // for the program file would end in an exception instead of status 2.
        const Ran run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.str(), "ksm: " + reason + "\nTry 'ksm --help'.\n");
        EXPECT_EQ(run.out.str(), "");
    }
}

// "--he" is a long enough beginning, since no other option starts with it. The text goes to a
// string stream, so the flush check in runOptions plays no part here.
TEST(CommandLine, HelpAndVersionGoToTheStandardOutput) {
    for (const char* option : {"--help", "-h", "--he"}) {
        const Ran run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.str(), usageText());
        EXPECT_EQ(run.err.str(), "");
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
    // A variable that is set but empty counts as unset, and any word outside the three takes the
    // mouse.
    for (const char* on : {"1", "", "on", "yes"}) EXPECT_TRUE(mouseWanted(plain, on)) << on;
}

TEST(CommandLine, AProgramFileThatCannotBeFoundIsSaid) {
    // The return type is spelled out because the body only throws: left to deduction it would be
    // void, which does not fit a locator that gives a path.
    const Ran run({"--export-tables", "x.csv"}, []() -> std::string {
        throw Failure(ErrorCode::FileNotFound, "cannot find the program file: No such file or directory");
    });
    // Status 1, not 2: the command line itself was right, and carrying it out failed.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.str(), "ksm: cannot find the program file: No such file or directory\n");
}

TEST(CommandLine, VersionNamesTheReleaseAndTheCommitItWasBuiltFrom) {
    const Ran run({"--version"});
    const std::ostringstream& out = run.out;
    // The remaining checks read the text, which says nothing useful if the command failed, so the
    // test stops here in that case.
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(out.str(), std::string("ksm ") + programVersion() + "\n");
    // A new release number has to be entered here as well.
    EXPECT_TRUE(out.str().starts_with("ksm 1.0.0")) << out.str();
    // Built from a git checkout, the commit is known; from bare sources it is not.
    const bool checkout = std::filesystem::exists(std::string(KSM_SOURCE_DIR) + "/.git");
    // Compares two truths, so it fails both when a checkout's version lacks the commit and when
    // bare sources claim one.
    EXPECT_EQ(out.str().find("(commit ") != std::string::npos, checkout) << out.str();
    EXPECT_EQ(run.err.str(), "");
}

TEST(CommandLine, UsageSaysWhatTheProgramIsAndHowItIsUsed) {
    const std::string usage = usageText();
    // Only key words are looked for, which leaves the wording around them free to change.
    for (const char* part : {"Usage: ksm", "Orvane Program", "Esc", "F3", "program file", "CUPS", "LPDEST", "--help",
                             "--version", "--no-mouse", "KSM_MOUSE", "Shift"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    std::istringstream lines(usage);
    // getline drops the line end, so the size is the text alone. It counts bytes, so a character
    // outside ASCII would weigh more than one column.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
