// A sheet's rows written as the CSV that the spreadsheet would save of it,
// as the cells are met: cells placed by their column, empty cells and rows
// where they stand between others and none after the last (a file may claim
// a million formatted empty rows), a row that the file says repeats written
// as often within a bound, and no sheet larger than a spreadsheet holds.
#pragma once

#include <string>
#include <string_view>

constexpr long kSheetRows = 1048576, kSheetColumns = 16384;

class SheetRows {
public:
    // The row numbered `row` (from 1), or the next one for 0; false with the
    // reason in `why` for a row out of order or past the last a sheet has.
    bool startRow(long row, std::string& why);
    // A cell in the column `column` (from 0), or the next one for -1,
    // `repeat` times; empty text is an empty cell.
    bool cell(long column, std::string_view text, long repeat, std::string& why);
    // The row ends, `repeat` times in all.
    bool endRow(long repeat, std::string& why);

    // Appends to `out` what is ready; false when nothing is.
    bool take(std::string& out);

private:
    std::string ready_, row_;
    long nextRow_ = 1, rowNumber_ = 0;
    long nextColumn_ = 0;  // where the next cell of no column stands
    long written_ = 0;     // cells written in this row
    long blankRows_ = 0;   // blank rows not yet written: none after the last
};
