// Export and import on real files: the round trip leaves the program file
// byte for byte as it was, and every faulty import is refused with its line
// and column while the program file stays untouched.
#include "table_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "program_file_fixture.h"
#include "table_csv.h"

namespace {

struct Transfer : ::testing::Test {
    TempDir dir;
    std::string program = dir.file("ksm"), csv = dir.file("tables.csv");
    std::ostringstream err;
    Settings settings{-1, 0, 0x5903, -1};

    std::string programWith(const ScoreTables& tables) { return fixtureProgramBytes(settings, tables, patternTexts()); }
    int importFile() {
        err.str("");
        return importTables(program, csv, err);
    }
};

TEST_F(Transfer, ExportThenImportOfTheDeliveredTablesLeavesTheProgramFileByteForByte) {
    const std::string delivered = readFile(std::string(KSM_BINARY_DIR) + "/ksm");
    writeFile(program, delivered);
    ASSERT_EQ(exportTables(program, csv, err), 0) << err.str();
    ASSERT_EQ(importFile(), 0) << err.str();
    EXPECT_TRUE(readFile(program) == delivered);
    EXPECT_EQ(err.str(), "");
}

TEST_F(Transfer, ImportBringsAnotherCopysTablesAndNothingElse) {
    const std::string source = programWith(pointTables(1));
    writeFile(program, source);
    ASSERT_EQ(exportTables(program, csv, err), 0) << err.str();
    writeFile(program, programWith(pointTables(2)));
    ASSERT_EQ(importFile(), 0) << err.str();
    EXPECT_TRUE(readFile(program) == source);
}

struct BadFile {
    const char* name;
    std::function<void(std::vector<std::string>&)> change;
    std::string where;  // "line:column"
    std::string says;
};

TEST_F(Transfer, EveryFaultyFileIsRefusedWithItsLineAndColumnAndChangesNothing) {
    writeFile(program, programWith(pointTables(1)));
    ASSERT_EQ(exportTables(program, csv, err), 0);
    std::vector<std::string> good;
    {
        std::istringstream in(readFile(csv));
        for (std::string line; std::getline(in, line);) good.push_back(line);
    }
    const int rows = static_cast<int>(good.size());  // the header and every row
    const std::string header = good[0];
    auto columnOf = [](const std::string& line, int index) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
        return start + 1;
    };
    auto setField = [](std::string& line, int index, const std::string& text) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
        line.replace(start, line.find(',', start) - start, text);
    };
    const std::string end = std::to_string(rows + 1);
    const std::vector<BadFile> cases = {
        {"header renamed", [&](auto& l) { setField(l[0], 16, "18"); }, "1:" + std::to_string(header.find("Coll") + 1),
         "should read \"Coll\""},
        {"header short", [](auto& l) { l[0].resize(l[0].rfind(',')); }, "1:" + std::to_string(header.rfind(',') + 1),
         "the header ends after 17 columns"},
        {"row missing", [](auto& l) { l.erase(l.begin() + 5); }, std::to_string(rows) + ":1",
         "without the row for Sit-Ups, Girl, 6"},
        {"rows missing", [](auto& l) { l.resize(3); }, "4:1", "and 1209 more"},
        {"row of no table", [](auto& l) { l.push_back("Chin-Ups" + l[1].substr(7)); }, end + ":1",
         "no table is called \"Chin-Ups\""},
        {"row twice", [](auto& l) { l.push_back(l[7]); }, end + ":1", "comes twice; it is on line 8 too"},
        {"column missing", [](auto& l) { l[2].resize(l[2].rfind(',')); }, "3:" + std::to_string(good[2].rfind(',') + 1),
         "the row ends after 17 columns"},
        {"column too many", [](auto& l) { l[2] += ",5"; }, "3:" + std::to_string(good[2].size() + 2),
         "a column after the points for Meet"},
        {"points above 100", [&](auto& l) { setField(l[3], 3, "101"); }, "4:16", "the points for 5 are \"101\""},
        {"points below 0", [&](auto& l) { setField(l[3], 4, "-1"); }, "4:" + std::to_string(columnOf(good[3], 4)),
         "the points for 6 are \"-1\"; points are a whole number from 0 to 100"},
        {"points not whole", [&](auto& l) { setField(l[3], 17, "7.5"); }, "4:" + std::to_string(columnOf(good[3], 17)),
         "the points for Meet are \"7.5\""},
        {"points empty", [&](auto& l) { setField(l[3], 5, ""); }, "4:" + std::to_string(columnOf(good[3], 5)),
         "the points for 7 are \"\""},
        {"count out of range", [&](auto& l) { setField(l[3], 2, "1"); }, "4:14",
         "\"1\" is not a measurement of the Sit-Ups table, which runs from 2 to 101"},
        {"inches without their mark", [&](auto& l) { setField(l[321], 2, "5'10"); }, "322:16",
         "\"5'10\" is not a measurement of the Long-Jump table, which runs from 3'0\" to 9'11\""},
        {"seconds in one digit", [&](auto& l) { setField(l[621], 2, "1:5"); }, "622:18",
         "\"1:5\" is not a measurement of the Shuttle-Run table, which runs from 0:00 to 2:59"},
        {"modified table for boys", [&](auto& l) { setField(l[rows - 1], 1, "Boy"); }, std::to_string(rows) + ":14",
         "the Mod Pull-Ups table is for girls"},
        {"gender misspelt", [&](auto& l) { setField(l[1], 1, "girl"); }, "2:9", "the gender is Girl or Boy"},
        {"quote left open", [](auto& l) { l[2] = "\"" + l[2]; }, "3:1", "a quoted field is not closed"},
        {"an empty line", [](auto& l) { l.insert(l.begin() + 2, ""); }, "3:1", "an empty line"},
        {"empty file", [](auto& l) { l.clear(); }, "1:1", "the file is empty"},
        {"random bytes",
         [](auto& l) {
             std::mt19937 random(15);
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(random());
             l = {bytes};
         },
         "1:", ""},
    };
    const std::string before = readFile(program);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = good;
        c.change(lines);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        writeFile(csv, text);
        EXPECT_EQ(importFile(), 1);
        EXPECT_NE(err.str().find("ksm: " + csv + ":" + c.where), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing was imported"), std::string::npos);
        const std::string message = err.str();
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) { return c == '\n' || c >= ' '; }))
            << "the message must not carry control bytes";
        EXPECT_TRUE(readFile(program) == before);
    }
}

TEST_F(Transfer, AFileWithWindowsLineEndsIsAccepted) {
    const std::string source = programWith(pointTables(1));
    writeFile(program, source);
    ASSERT_EQ(exportTables(program, csv, err), 0);
    std::string text = readFile(csv), windows;
    for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(csv, windows);
    writeFile(program, programWith(pointTables(2)));
    ASSERT_EQ(importFile(), 0) << err.str();
    EXPECT_TRUE(readFile(program) == source);
}

TEST_F(Transfer, AReadOnlyProgramFileIsLeftAsItWasWithAClearMessage) {
    writeFile(program, programWith(pointTables(1)));
    ASSERT_EQ(exportTables(program, csv, err), 0);
    const std::string before = programWith(pointTables(2));
    writeFile(program, before);
    ::chmod(program.c_str(), 0444);
    EXPECT_EQ(importFile(), 1);
    EXPECT_NE(
        err.str().find("cannot write the tables into " + program + ": error 70, the program file may not be written"),
        std::string::npos)
        << err.str();
    EXPECT_TRUE(readFile(program) == before);
}

TEST_F(Transfer, FilesThatCannotBeReadOrWrittenAreSaidSo) {
    writeFile(program, programWith(pointTables(1)));
    EXPECT_EQ(importTables(program, dir.file("absent.csv"), err), 1);
    EXPECT_NE(err.str().find("cannot read " + dir.file("absent.csv") + ": No such file or directory"),
              std::string::npos);
    EXPECT_EQ(exportTables(program, dir.file("no/such/folder.csv"), err), 1);
    EXPECT_NE(err.str().find("cannot write " + dir.file("no/such/folder.csv")), std::string::npos);
    writeFile(program, programWith(pointTables(1)).substr(0, 5000));
    EXPECT_EQ(exportTables(program, csv, err), 1);
    EXPECT_NE(err.str().find("error 62, its data tail is cut short or damaged"), std::string::npos) << err.str();
}

}  // namespace
