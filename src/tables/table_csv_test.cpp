// The tables as CSV: the layout an instructor sees in the file, and reading
// it back cell for cell, in any row order and with either line end.
#include "table_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "data_tail.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

// std::getline drops the LF and yields no empty line after the last one, so the size is the number
// of lines in the file. A CR would stay at the end of its line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TableCsv, OneRowPerTableGenderAndMeasurementWrittenAsTheProgramShowsThem) {
    ScoreTables tables;
    sitUpsCell(tables, kGirl, 10, 12) = 28;
    longJumpCell(tables, kBoy, 18, 5, 10) = 77;
    shuttleRunCell(tables, kGirl, 19, 1, 5) = 64;
    modPullUpsCell(tables, 5, 145) = 100;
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
    // The header must stay first, so the reversal starts at the row below it.
    std::reverse(lines.begin() + 1, lines.end());
    std::string reordered, windows;
    for (const std::string& line : lines) reordered += line + "\n";
    for (const std::string& line : linesOf(csv)) windows += line + "\r\n";

    // The last two texts end in blank lines and in no line end at all; the 2 taken off are the
    // final CR and LF.
    for (const std::string& text : {csv, reordered, windows, csv + "\n\n", windows.substr(0, windows.size() - 2)}) {
        // Fresh tables for each text, so that cells filled by one cannot hide cells missed in the
        // next.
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
    // The 15 characters include the comma after the 2, which keeps the search from matching the
    // row for 20.
    quoted.replace(quoted.find("Sit-Ups,Girl,2,"), 15, "\"Sit-Ups\",\"Girl\",\"2\",");
    ScoreTables read;
    EXPECT_FALSE(tablesFromCsv(quoted, read));

    std::string comma = csv;
    comma.replace(comma.find("Sit-Ups,Girl,2,"), 15, "\"Sit-Ups,Girl\",2,");
    std::optional<CsvFault> fault = tablesFromCsv(comma, read);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 2);
}

// A spreadsheet's copy of the exported delivered tables: LibreOffice Calc
// opened the export and saved it as CSV again, once with semicolons (as it
// does where the decimal mark is a comma) and once with commas, to which
// the byte-order mark and CR LF of a "CSV UTF-8" file were added. It took
// the shuttle-run times for times of day ("01:05:00 AM").
TEST(TableCsv, AnExportThatASpreadsheetSavedAgainImportsToTheSameTables) {
    const std::filesystem::path source(KSM_SOURCE_DIR);
    Records built;
    built.programPath = std::string(KSM_PROGRAM_FILE);
    loadDataTail(built);
    const ScoreTables& delivered = built.tables;
    for (const char* name : {"tables_semicolons.csv", "tables_bom_crlf.csv"}) {
        SCOPED_TRACE(name);
        const std::string text = readFile(source / "tests" / "spreadsheet" / name);
        ASSERT_NE(text, tablesToCsv(delivered));
        ScoreTables read;
        std::optional<CsvFault> fault = tablesFromCsv(text, read);
        ASSERT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
        EXPECT_TRUE(tableBlock(read) == tableBlock(delivered));
    }
}

TEST(TableCsv, SpacesAroundValuesAreDroppedAndEveryOtherFaultIsFoundWhereItStands) {
    const ScoreTables original = pointTables();
    const std::string csv = tablesToCsv(original);
    std::string spaced = csv;
    spaced.replace(spaced.find("Sit-Ups,Girl,2,"), 15, "  Sit-Ups , Girl,\t2 , ");
    ScoreTables read;
    std::optional<CsvFault> fault = tablesFromCsv(spaced, read);
    ASSERT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
    EXPECT_EQ(tableBlock(read), tableBlock(original));

    std::string semicolons = csv;
    for (char& c : semicolons)
        if (c == ',') c = ';';
    const std::size_t row = semicolons.find("Pull-Ups;Boy;7;");
    // The row's line number is one more than the LFs before it; the byte-order mark added later
    // brings no line of its own.
    const int line = 1 + static_cast<int>(std::count(semicolons.begin(), semicolons.begin() + row, '\n'));
    // Columns count from 1 and point at the value, not at the blank before it: in "Pull-Ups;Boy;7;
    // x" the last semicolon is column 15, the blank 16 and the x 17.
    const struct {
        std::string from, to;
        int column;
        std::string message;
    } faults[] = {
        {"Pull-Ups;Boy;7;", "Pull-Ups;Boy;7; x", 17, "the points for 5 are \"x"},
        {"Pull-Ups;Boy;7;", "Pull-Ups;Boy; 7 ;\"1\"", 21, "text after the closing quote of a field"},
        {"Pull-Ups;Boy;7;", "Pull-Ups;Boy;\"7\";7.", 18, "the points for 5 are \"7."},
    };
    for (const auto& f : faults) {
        std::string text = "\xef\xbb\xbf" + semicolons;
        text.replace(text.find(f.from), f.from.size(), f.to);
        fault = tablesFromCsv(text, read);
        ASSERT_TRUE(fault) << f.to;
        EXPECT_EQ(fault->line, line) << f.to;
        EXPECT_EQ(fault->column, f.column) << f.to;
        // The row's old points follow the inserted text and end up in the quoted value, so the
        // message is compared by its beginning.
        EXPECT_TRUE(fault->message.starts_with(f.message)) << fault->message;
    }
}

}  // namespace
