// The tables as CSV: the layout an instructor sees in the file, and reading
// it back cell for cell, in any row order and with either line end.
#include "table_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "program_file_fixture.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TableCsv, OneRowPerTableGenderAndMeasurementWrittenAsTheProgramShowsThem) {
    ScoreTables tables;
    tables.sitUpsCell(kGirl, 10, 12) = 28;
    tables.longJumpCell(kBoy, 18, 5, 10) = 77;
    tables.shuttleRunCell(kGirl, 19, 1, 5) = 64;
    tables.modPullUpsCell(5, 145) = 100;
    const std::vector<std::string> lines = linesOf(tablesToCsv(tables));

    EXPECT_EQ(lines.size(), 1u + 2 * (100 + 60 + 84 + 36 + 180) + 147 + 145);
    EXPECT_EQ(lines[0], "table,gender,measurement,5,6,7,8,9,10,11,12,13,14,15,16,17,Coll,Meet");
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("Sit-Ups,Girl,12,0,0,0,0,0,28,0,0,0,0,0,0,0,0,0"));
    EXPECT_TRUE(has("Long-Jump,Boy,\"5'10\"\"\",0,0,0,0,0,0,0,0,0,0,0,0,0,77,0"));
    EXPECT_TRUE(has("Shuttle-Run,Girl,1:05,0,0,0,0,0,0,0,0,0,0,0,0,0,0,64"));
    EXPECT_TRUE(has("Shuttle-Run,Boy,2:59,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_TRUE(has("Mod Pull-Ups,Girl,145,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(lines[1].substr(0, 14), "Sit-Ups,Girl,2");
    EXPECT_EQ(lines.back().substr(0, 22), "Mod Pull-Ups,Girl,145,");
}

TEST(TableCsv, ReadsBackEveryCellWhateverTheRowOrderAndLineEnds) {
    const ScoreTables original = pointTables();
    const std::string csv = tablesToCsv(original);
    std::vector<std::string> lines = linesOf(csv);
    std::reverse(lines.begin() + 1, lines.end());
    std::string reordered, windows;
    for (const std::string& line : lines) reordered += line + "\n";
    for (const std::string& line : linesOf(csv)) windows += line + "\r\n";

    for (const std::string& text : {csv, reordered, windows, csv + "\n\n", windows.substr(0, windows.size() - 2)}) {
        ScoreTables read;
        std::optional<CsvFault> fault = tablesFromCsv(text, read);
        ASSERT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
        EXPECT_EQ(tableBlock(read), tableBlock(original));
    }
}

TEST(TableCsv, QuotedFieldsFollowTheCsvRules) {
    std::string csv = tablesToCsv(pointTables());
    // Any field may be quoted; a comma inside quotes is text, not a column.
    std::string quoted = csv;
    quoted.replace(quoted.find("Sit-Ups,Girl,2,"), 15, "\"Sit-Ups\",\"Girl\",\"2\",");
    ScoreTables read;
    EXPECT_FALSE(tablesFromCsv(quoted, read));

    std::string comma = csv;
    comma.replace(comma.find("Sit-Ups,Girl,2,"), 15, "\"Sit-Ups,Girl\",2,");
    std::optional<CsvFault> fault = tablesFromCsv(comma, read);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 2);
}

}  // namespace
