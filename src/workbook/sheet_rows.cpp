// Writing a sheet's rows as CSV.
#include "sheet_rows.h"

#include "csv_reader.h"

namespace {

// The most that one row written again and again may take.
constexpr double kRepeatedRoom = 16 << 20;

}  // namespace

// Rows may skip ahead but not go back. Skipped ones are only counted: with row 3 due next, a start
// at row 6 adds 3 blank rows, which endRow writes once a row with text follows.
bool SheetRows::startRow(long row, std::string& why) {
    if (row == 0) row = nextRow_;
    if (row < nextRow_ || row > kSheetRows) {
        why = row > kSheetRows
                  ? "the sheet claims a row past row " + std::to_string(kSheetRows) + ", the last a sheet has"
                  : "the sheet's rows are out of order";
        return false;
    }
    blankRows_ += row - nextRow_;
    rowNumber_ = row;
    row_.clear();
    nextColumn_ = written_ = 0;
    return true;
}

bool SheetRows::cell(long column, std::string_view text, long repeat, std::string& why) {
    if (column < 0) column = nextColumn_;
    if (column < nextColumn_) {
        why = "the cells of row " + std::to_string(rowNumber_) + " are out of order";
        return false;
    }
    if (repeat < 1) repeat = 1;
    // Moves on even for empty cells, so a later cell without a column lands in the right place.
    // The column limit is tested only for text, which lets a run of empty cells reach past the
    // edge.
    nextColumn_ = column + repeat;
    if (text.empty()) return true;  // written only when a cell with text follows
    if (nextColumn_ > kSheetColumns) {
        why = "the sheet claims a cell past column " + std::to_string(kSheetColumns) + ", the last a sheet has";
        return false;
    }
    for (long c = column; c < column + repeat; ++c) {
        // `written_` is the column after the last one written. Text in column 2 of a new row gets
        // 2 commas, then text in column 4 gets 4 - 3 + 1 = 2, making ",,x,,y".
        row_.append(static_cast<std::size_t>(c - written_ + (written_ > 0 ? 1 : 0)), ',');
        appendCsvCell(row_, text, ',');
        written_ = c + 1;
    }
    return true;
}

bool SheetRows::endRow(long repeat, std::string& why) {
    if (repeat < 1) repeat = 1;
    if (row_.empty()) {
        // Blank rows at the end are no rows: a sheet's file may claim a
        // million of them, formatted and empty.
        blankRows_ += repeat;
        nextRow_ = rowNumber_ + repeat;
        return true;
    }
    // The last copy's row number: row 5 repeated 3 times ends at row 7.
    if (rowNumber_ + repeat - 1 > kSheetRows) {
        why = "the sheet claims a row past row " + std::to_string(kSheetRows) + ", the last a sheet has";
        return false;
    }
    row_ += '\n';
    // Multiplied as doubles so that a large repeat cannot overflow. A row of 1024 bytes, line end
    // included, passes at 16384 copies and is refused at 16385.
    if (static_cast<double>(row_.size()) * static_cast<double>(repeat) > kRepeatedRoom) {
        why = "the sheet repeats row " + std::to_string(rowNumber_) + " " + std::to_string(repeat) +
              " times, more than a class list holds";
        return false;
    }
    ready_.append(static_cast<std::size_t>(blankRows_), '\n');
    blankRows_ = 0;
    for (long i = 0; i < repeat; ++i) ready_ += row_;
    nextRow_ = rowNumber_ + repeat;
    return true;
}

// Hands over finished rows only; blank rows still being counted stay behind, so those at the
// sheet's end are never written.
bool SheetRows::take(std::string& out) {
    if (ready_.empty()) return false;
    out += ready_;
    ready_.clear();
    return true;
}
