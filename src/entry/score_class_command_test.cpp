// The class-list command as the shell runs it: the sheets of a class of 25
// against the printouts of the independent golden writer, in both printer
// types; the exit codes; the printer channel's failures without a screen;
// and that nothing is written but the output named.
#include "score_class_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "capture_printer.h"
#include "class_list.h"
#include "command_line.h"
#include "data_tail.h"
#include "golden.h"
#include "headless_console.h"
#include "print_fixture.h"
#include "program_file_fixture.h"

namespace {

struct ScoreClass : ::testing::Test {
    TempDir dir;
    std::string programPath = dir.file("ksm");
    CapturePrinter printer;
    std::istringstream in;
    std::ostringstream out, err;

    // The delivered tables and texts, with the given printer type.
    void SetUp() override { makeProgram(-1); }
    void makeProgram(int16_t linePrinter) {
        HeadlessConsole h;
        Program built(h.console);
        built.programPath = std::string(KSM_PROGRAM_FILE);
        loadDataTail(built);
        Settings settings = built.settings;
        settings.linePrinter = Setting::fromWord(linePrinter);
        writeFile(programPath, fixtureProgramBytes(settings, built.tables, built.texts));
    }
    int run(const std::vector<std::string>& arguments) {
        out.str(""), err.str("");
        const std::string path = programPath;
        return runCommandLine(parseCommandLine(arguments), {in, out, err, [path] { return path; }, printer});
    }
};

// A header with a name, the gender, the age and every event.
constexpr char kAllEvents[] = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run";

const std::string kGoldenClass = std::string(KSM_SOURCE_DIR) + "/tests/golden/class_25.csv";
const std::vector<std::string> kSheetOptions = {"--school", "Brookside Elementary School of the Arts", "--season",
                                                "fall"};

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST_F(ScoreClass, TwoSheetsOfTwentyFiveAsTheGoldenWriterLaysThemOut) {
    for (auto [linePrinter, golden] :
         {std::pair{int16_t{-1}, "print_class_line_printer.bin"}, std::pair{int16_t{0}, "print_class_laser.bin"}}) {
        SCOPED_TRACE(golden);
        makeProgram(linePrinter);
        const std::string sheet = dir.file("sheet.prn");
        // One pupil's sit-ups are out of range: exit 1, the row printed without a total.
        EXPECT_EQ(run(with({"--score-class", kGoldenClass, "--print-to", sheet}, kSheetOptions)), 1);
        EXPECT_TRUE(sameBytes(readFile(sheet), goldenBytes(golden)));
        EXPECT_TRUE(printer.runs.empty());
        EXPECT_EQ(err.str(), kGoldenClass +
                                 ":14:20: D14 (Sit-Ups): sit-ups \"150\" is refused; limits: Boys=3-101, Girls=2-100 "
                                 "(accepted 2-101)\n");

        // --print sends the same bytes through the printer port, as one run.
        printer.runs.clear();
        EXPECT_EQ(run(with({"--score-class", kGoldenClass, "--print"}, kSheetOptions)), 1);
        ASSERT_EQ(printer.runs.size(), 1u);
        EXPECT_TRUE(printer.runs[0].ended);
        EXPECT_TRUE(sameBytes(printer.bytes(), goldenBytes(golden)));
        printer.runs.clear();
    }
}

TEST_F(ScoreClass, ExitCodesAndWhatEachWrites) {
    const std::string good = dir.file("good.csv"), bad = dir.file("bad.csv"), none = dir.file("none.csv");
    writeFile(good, "Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\nGirl,10,20\n");
    writeFile(bad, "Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\nGirl,10,200\nBoy,11,20\n");
    writeFile(none, "Name,Score\nA,1\n");
    EXPECT_EQ(run({"--score-class", good}), 0);
    EXPECT_TRUE(out.str().starts_with("Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run,Sit-Ups Points,"))
        << out.str();
    EXPECT_EQ(err.str(), "");

    // An event without a column: every row is scored, and that is said once.
    const std::string partial = dir.file("partial.csv");
    writeFile(partial, "Gender,Age,Sit-Ups,Push-Ups,Broad Jmp,Pull-Ups,Shuttle Run\nGirl,10,20\nBoy,11,20\n");
    EXPECT_EQ(run({"--score-class", partial}), 1);
    EXPECT_EQ(err.str(), partial +
                             ":1:1: no column for long jump, left missing for every pupil; headers not used: "
                             "\"Broad Jmp\"\n");
    EXPECT_NE(out.str().find("\nBoy,11,20,"), std::string::npos);
    std::filesystem::remove(partial);

    EXPECT_EQ(run({"--score-class=" + bad}), 1);
    EXPECT_NE(out.str().find("\nBoy,11,20,"), std::string::npos);  // the other rows are scored
    EXPECT_TRUE(err.str().starts_with(bad + ":2:9: C2 (Sit-Ups): sit-ups \"200\" is refused")) << err.str();

    // A list of no pupils is scored, and said to hold none.
    const std::string empty = dir.file("empty.csv");
    writeFile(empty, "Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n");
    EXPECT_EQ(run({"--score-class", empty}), 0);
    EXPECT_EQ(err.str(), empty + ": the list holds no pupils: no row below its header\n");
    std::filesystem::remove(empty);

    EXPECT_EQ(run({"--score-class", none, "--output", dir.file("scored.csv")}), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with(none + ":1:1: this is not a class list")) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("scored.csv")));

    in.str("Gender;Age;Sit-Ups;Push-Ups;Long Jump;Pull-Ups;Shuttle Run\r\nB;12;40\r\n");
    EXPECT_EQ(run({"--score-class", "-", "--output", dir.file("scored.csv"), "--modified-tables", "off"}), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(readFile(dir.file("scored.csv"))
                    .starts_with("Gender;Age;Sit-Ups;Push-Ups;Long Jump;Pull-Ups;Shuttle Run;Sit-Ups Points;"));
    // Nothing but the named output: no copy, no scratch file beside it.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"bad.csv", "good.csv", "ksm", "none.csv", "scored.csv"}));

    EXPECT_EQ(run({"--score-class", dir.file("absent.csv")}), 1);
    EXPECT_TRUE(err.str().starts_with("ksm: cannot read " + dir.file("absent.csv") + ": ")) << err.str();

    EXPECT_EQ(run({"--class-template"}), 0);
    EXPECT_EQ(out.str(), classTemplate());
}

// A list that LibreOffice saved in Windows-1252: the sheet prints the names
// in the printer's code page, the scored list keeps the list's own bytes.
TEST_F(ScoreClass, AWindows1252ListPrintsItsNamesAndKeepsItsBytes) {
    const std::string list = std::string(KSM_SOURCE_DIR) + "/tests/spreadsheet/class_windows_1252.csv";
    const std::string scored = dir.file("scored.csv"), sheet = dir.file("sheet.prn");
    EXPECT_EQ(run({"--score-class", list, "--output", scored, "--print-to", sheet}), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(readFile(sheet).find("\xba Zo\x89 Bront\x89 "), std::string::npos);
    EXPECT_NE(readFile(scored).find("\nZo\xeb Bront\xeb,Girl,10,"), std::string::npos);
}

// A list of a few megabytes is read piece by piece, from a file and from
// standard input, and scored row by row as the whole text is.
TEST_F(ScoreClass, ALargeListIsScoredAsItIsRead) {
    std::string text = std::string(kAllEvents) + "\n";
    for (int i = 0; i < 90000; ++i) {
        text += "Pupil " + std::to_string(i) + (i % 2 ? ",Boy," : ",Girl,") + std::to_string(5 + i % 15) + "," +
                std::to_string(2 + i % 99) + ",12,\"5'" + std::to_string(i % 12) + "\"\"\",6," +
                std::to_string(50 + i % 60) + "\n";
        if (i == 45000) text += "\"Two\nLines\",Girl,10,20,12,5-1,6,1:05\n";  // a row across pieces, likely
    }
    ASSERT_GT(text.size(), std::size_t{3} << 20);
    HeadlessConsole h;
    Program built(h.console);
    built.programPath = programPath;
    loadDataTail(built);
    ClassList expected;
    ASSERT_FALSE(scoreClassList(text, built.tables, built.settings.modifiedTables, expected));

    const std::string list = dir.file("large.csv"), scored = dir.file("scored.csv");
    writeFile(list, text);
    EXPECT_EQ(run({"--score-class", list, "--output", scored}), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(readFile(scored) == expected.csv);

    // Windows-1252 found only far down: a pipe is not read ahead, and its
    // list is still written back in its own bytes.
    text.insert(text.rfind("Pupil ") + 6, "\xe9");
    in.str(text);
    EXPECT_EQ(run({"--score-class", "-"}), 0);
    EXPECT_TRUE(out.str().find("\xe9") != std::string::npos);
    EXPECT_TRUE(out.str().starts_with(expected.csv.substr(0, 1000)));
}

TEST_F(ScoreClass, AFaultFoundFurtherDownLeavesTheOutputFileAsItWas) {
    const std::string list = dir.file("class.csv"), scored = dir.file("scored.csv");
    writeFile(list, std::string(kAllEvents) + "\nAnn,Girl,10,20\nBob,Boy,11,\"30\n");
    writeFile(scored, "as it was\n");
    EXPECT_EQ(run({"--score-class", list, "--output", scored}), 2);
    EXPECT_EQ(err.str(), list + ":3:12: a quoted field is not closed\nksm: scoring stopped there; " + scored +
                             " was left as it was\n");
    EXPECT_EQ(readFile(scored), "as it was\n");
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"class.csv", "ksm", "scored.csv"}));
    // On standard output, the rows before it have gone.
    EXPECT_EQ(run({"--score-class", list}), 2);
    EXPECT_NE(out.str().find("\nAnn,Girl,10,20,"), std::string::npos);
    EXPECT_TRUE(err.str().ends_with("ksm: scoring stopped there; the rows before it were written\n")) << err.str();
    // So on a pipe named as the output: its rows are there, whole.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_EQ(run({"--score-class", list, "--output", "/dev/fd/" + std::to_string(pipeEnds[1])}), 2);
    ::close(pipeEnds[1]);
    std::string piped(4096, '\0');
    piped.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(pipeEnds[0], piped.data(), piped.size()))));
    ::close(pipeEnds[0]);
    EXPECT_NE(piped.find("\nAnn,Girl,10,20,"), std::string::npos) << piped;
    EXPECT_TRUE(piped.ends_with("\n")) << piped;
    EXPECT_TRUE(err.str().ends_with("ksm: scoring stopped there; the rows before it were written\n")) << err.str();
}

TEST_F(ScoreClass, AProgramFileThatCannotBeFoundIsSaidInTheLocatorsWords) {
    const std::string good = dir.file("good.csv");
    writeFile(good, "Gender,Age,Sit-Ups\nGirl,10,20\n");
    auto lost = []() -> std::string {
        throw Failure(ErrorCode::FileNotFound, "cannot find the program file: No such file or directory");
    };
    EXPECT_EQ(runCommandLine(parseCommandLine({"--score-class", good}), {in, out, err, lost, printer}), 1);
    EXPECT_EQ(err.str(), "ksm: cannot find the program file: No such file or directory\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScoreClass, TheModifiedTablesSettingAndItsOverride) {
    const std::string girl = dir.file("girl.csv");
    writeFile(girl, "Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\nGirl,12,,100\n");  // only the modified
                                                                                                    // table reaches 100
    EXPECT_EQ(run({"--score-class", girl}), 0);  // the delivered setting: on
    EXPECT_EQ(run({"--score-class", girl, "--modified-tables", "off"}), 1);
    EXPECT_NE(err.str().find("limits: 1-60 Reps"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--score-class", girl, "--modified-tables=on"}), 0);
}

TEST_F(ScoreClass, APrinterProblemIsToldWithItsReasonAndNothingWaitsForAKey) {
    const std::string list = dir.file("class.csv");
    writeFile(list, "Name,Gender,Age\nAnn,Girl,10\n");
    printer.failAt(3, ErrorCode::OutOfPaper, 100);
    EXPECT_EQ(run({"--score-class", list, "--print"}), 1);
    EXPECT_TRUE(err.str().ends_with(
        "ksm: the class was not printed: the printer is out of paper (error 27); nothing was left to print\n"))
        << err.str();
    EXPECT_EQ(printer.attempts, 3);  // no retry without someone to ask
    ASSERT_EQ(printer.runs.size(), 1u);
    EXPECT_TRUE(printer.runs[0].cancelled);  // nothing prints later of a run said to have failed
    EXPECT_TRUE(printer.runs[0].ended);
}

TEST_F(ScoreClass, APrinterProblemsSentenceEndsWhereTheLineGoesOn) {
    const std::string list = dir.file("class.csv");
    writeFile(list, "Name,Gender,Age\nAnn,Girl,10\n");
    printer.failAt(1, ErrorCode::DeviceFault, 100);
    printer.why = "Cannot reach print server.";
    EXPECT_EQ(run({"--score-class", list, "--print"}), 1);
    EXPECT_NE(err.str().find(": Cannot reach print server; nothing was left to print\n"), std::string::npos)
        << err.str();
}

TEST_F(ScoreClass, OnlyWhatThePrinterPrintsAsItStandsIsSent) {
    const std::string list = dir.file("class.csv");
    writeFile(list, std::string(kAllEvents) + "\n\"Zo\xc3\xab \xe2\x98\xba\",Girl,10\nAl\xce\xbb,Boy,10\n");
    EXPECT_EQ(run({"--score-class", list, "--print-to", dir.file("p.prn")}), 1);
    EXPECT_EQ(err.str(), list +
                             ":2:6: the name's character cannot be printed (outside code page 437 or a control "
                             "code); it is printed as ?\n" +
                             list +
                             ":3:3: the name's character cannot be printed (outside code page 437 or a "
                             "control code); it is printed as ?\n");
    const std::string printed = readFile(dir.file("p.prn"));
    EXPECT_NE(printed.find("\xba Zo\x89 ?"), std::string::npos);  // the dieresis is the code page's own
    EXPECT_NE(printed.find("\xba Al?"), std::string::npos);

    // Each character is told where it stands in the file: past doubled
    // quotes, on a later line of its cell, in the last name's own cell; a
    // line end inside a name, CR LF as well, where its line ends.
    const std::string names = dir.file("names.csv");
    writeFile(names,
              "First Name,Last Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n"
              "\"A\"\"b\tc\",Smith\xe2\x98\xba,G,10\n"
              "Jo,\"Do\x01\"\"e\",B,10\n"
              "\"x\ny\x02\",z,B,10\n"
              "\"p\r\nq\",z,B,10\n");
    EXPECT_EQ(run({"--score-class", names, "--print-to", dir.file("p.prn")}), 1);
    std::string told;
    for (const char* at : {":2:6:", ":2:15:", ":3:7:", ":4:3:", ":5:2:", ":6:3:", ":6:3:"})
        told += names + at +
                " the name's character cannot be printed (outside code page 437 or a control code); it "
                "is printed as ?\n";
    EXPECT_EQ(err.str(), told);
    EXPECT_NE(readFile(dir.file("p.prn")).find("\xba A\"b?c Smith? "), std::string::npos);

    EXPECT_EQ(run({"--score-class", list, "--print", "--school", "Caf\xc3\xa9 \x01"}), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "ksm: --school: character 6 cannot be printed: it is outside code page 437 or a control code\n");
    EXPECT_TRUE(printer.runs.empty());
}

// A spreadsheet file is scored as its CSV is, written back as CSV UTF-8;
// a refusal names the cell, a damaged file or a sheet not there is refused.
TEST_F(ScoreClass, ASpreadsheetFileScoresAsItsCsv) {
    const std::string fixtures = std::string(KSM_SOURCE_DIR) + "/tests/spreadsheet/";
    EXPECT_EQ(run({"--score-class", fixtures + "class_sheet.csv"}), 0);
    const std::string csv = out.str();
    for (const char* name : {"class_sheet.xlsx", "class_sheet.ods"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run({"--score-class", fixtures + name}), 0);
        EXPECT_EQ(
            err.str(),
            fixtures + name + ": the header row is row 3; the rows above it are written back as they are, unscored\n");
        // The same scores: the shuttle runs are written as the sheet shows them.
        std::string scored = out.str();
        ASSERT_TRUE(scored.starts_with("\xef\xbb\xbf"));
        for (const auto& [shown, typed] : {std::pair{"1:05:00,", "1:05,"}, std::pair{"0:58:00,", "0:58,"},
                                           std::pair{"0:01:05,", "00:01:05,"}, std::pair{"\" \"\n", "\n"}})
            scored.replace(scored.find(shown), std::string(shown).size(), typed);
        EXPECT_EQ(scored.substr(3), csv);
    }
    EXPECT_EQ(run({"--score-class", fixtures + "class_sheet.xlsx", "--sheet", "Marks"}), 2);
    EXPECT_EQ(err.str(), fixtures +
                             "class_sheet.xlsx: the spreadsheet has no sheet named \"Marks\"; its sheets: "
                             "\"class_sheet\"\nksm: nothing was scored\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run({"--score-class", fixtures + "class_sheet.ods", "--sheet", "Marks"}), 2);
    EXPECT_EQ(err.str(), fixtures +
                             "class_sheet.ods: the spreadsheet has no sheet named \"Marks\"; its sheets: "
                             "\"class_sheet\"\nksm: nothing was scored\n");
    EXPECT_EQ(run({"--score-class", fixtures + "class_sheet.csv", "--sheet", "Marks"}), 2);

    const std::string cut = dir.file("cut.xlsx"), whole = readFile(fixtures + "class_sheet.xlsx");
    writeFile(cut, whole.substr(0, whole.size() - 100));
    EXPECT_EQ(run({"--score-class", cut}), 2);
    EXPECT_TRUE(err.str().starts_with(cut + ": the spreadsheet file is damaged or cut short")) << err.str();
}

}  // namespace
