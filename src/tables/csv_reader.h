// CSV as spreadsheets write it, read one row at a time: a UTF-8 byte-order
// mark at the start, a comma or a semicolon as the separator (whichever the
// first line uses more of, outside quotes), lines ended by LF, CR LF or CR
// alone (as Excel for Mac saves them), quoted cells as RFC 4180 has them (separators, doubled quotes and line
// ends inside), and spaces around a value dropped. Every cell knows the line
// and column where its value starts, so that a reader of the cells can point
// at what it refuses; a text that is not valid UTF-8 is taken for
// Windows-1252 (what spreadsheets on Windows save), a character a byte, and
// its cells are left in its own bytes. Anything else out of shape is a
// fault, where it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first thing wrong in a file, where it stands: line and column from 1,
// the column counted in characters as an editor shows them.
struct CsvFault {
    int line = 0, column = 0;
    std::string message;
};

struct CsvCell {
    std::string text;
    int line = 0, column = 0;  // of the value, or of its opening quote
    bool quoted = false;
};

// Where the character `index` (from 1, in characters) of a cell's text
// stands in the file: inside quotes each quote is doubled and a line end
// (LF, CR LF or CR, at the column where the line ends) begins a new line.
// The text is counted as UTF-8.
struct CsvPlace {
    int line = 0, column = 0;
};
CsvPlace placeInFile(const CsvCell& cell, int index);

struct CsvRow {
    std::vector<CsvCell> cells;
    int line = 0;  // where the row starts
    // Just past the row's last character: its last line (a quoted cell may
    // hold line ends) and the column there.
    int endLine = 0, endColumn = 0;
    bool empty = false;  // nothing at all on the line
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    // The next row into `row`; false at the end of the text (blank lines at
    // the very end are no rows) and at a fault, which fault() then holds.
    bool next(CsvRow& row);
    const std::optional<CsvFault>& fault() const { return fault_; }

    char separator() const { return separator_; }
    // The line end of the first line ("\n" when the text has but one line).
    std::string_view lineEnd() const { return lineEnd_; }
    // Whether the text is UTF-8; Windows-1252 otherwise.
    bool utf8() const { return utf8_; }
    bool byteOrderMark() const { return bom_; }
    // The line the next row would start on.
    int line() const { return done_ ? line_ + 1 : line_; }

private:
    bool fail(int line, int column, std::string message);
    // The column of pos_, counted on from where it was last asked.
    int column();
    bool atLineEnd() const;
    std::size_t lineEndLength() const;  // of the line end at pos_
    void skipBlanks();
    bool readQuoted(CsvCell& cell);
    void readPlain(CsvCell& cell);

    std::string_view text_;
    std::size_t pos_ = 0, lineStart_ = 0;
    std::size_t countedFrom_ = 0, countedTo_ = 0;
    int counted_ = 1;
    int line_ = 1;
    char separator_ = ',';
    std::string_view lineEnd_ = "\n";
    bool utf8_ = true, bom_ = false, done_ = false;
    std::optional<CsvFault> fault_;
};

// One cell as a spreadsheet reads it back: quoted when it holds the
// separator, a quote or a line end, begins or ends with a blank or begins
// with the byte-order mark's character; each quote doubled.
std::string csvCell(std::string_view text, char separator = ',');

// A result typed as m:ss ("1:05") that a spreadsheet took for a time of day
// and saved as one ("01:05:00 AM", "12:59:00 AM", "1:05:00"): the m:ss that
// was typed, or nothing when the text is no such time.
std::optional<std::string> typedMinutesSeconds(std::string_view text);
