// CSV as spreadsheets write it, read one row at a time: a UTF-8 byte-order
// mark at the start, a comma, a semicolon or a tab as the separator (found on
// the first line that has one, outside quotes), lines ended by LF, CR LF or CR
// alone (as Excel for Mac saves them), quoted cells as RFC 4180 has them
// (separators, doubled quotes and line ends inside), and spaces around a
// value dropped. Every cell knows the line and column where its value
// starts, so that a reader of the cells can point at what it refuses; a text
// that is not valid UTF-8 is taken for Windows-1252 (what spreadsheets on
// Windows save), a character a byte, and its cells are left in its own
// bytes. Anything else out of shape is a fault, where it stands.
//
// The text is a whole one in memory or comes from a source a piece at a
// time, so that a file of any size is read in the room of its longest row:
// a row's cells are views into the reader's bytes, good until the next row.
#pragma once

#include <cstddef>
#include <cstring>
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
    std::string_view text;     // good until the reader's next row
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

// Bytes of a CSV file, a piece at a time.
class CsvSource {
public:
    virtual ~CsvSource() = default;
    // Up to `room` bytes into `to`; 0 at the end, and after a failure to
    // read, which the source keeps for its owner.
    virtual std::size_t read(char* to, std::size_t room) = 0;
    // Whether the whole text is UTF-8, where the source could tell before
    // the reading (a file read through once); otherwise the reader tells by
    // what it has read, from the first byte that is not UTF-8 on.
    virtual std::optional<bool> utf8() { return std::nullopt; }
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text);
    // Read `piece` bytes at a time.
    explicit CsvReader(CsvSource& source, std::size_t piece = std::size_t{1} << 20);
    // A piece of a file already read once (a row of it), in the file's own
    // separator and encoding.
    CsvReader(std::string_view text, char separator, bool utf8);

    // The next row into `row`; false at the end of the text (blank lines at
    // the very end are no rows) and at a fault, which fault() then holds.
    bool next(CsvRow& row);
    const std::optional<CsvFault>& fault() const { return fault_; }

    char separator() const { return separator_; }
    // The line end of the first line ("\n" when the text has but one line).
    std::string_view lineEnd() const { return lineEnd_; }
    // Whether the text is UTF-8; Windows-1252 otherwise (for a source that
    // could not tell ahead, as far as it has been read).
    bool utf8() const { return utf8_; }
    bool byteOrderMark() const { return bom_; }
    // The line the next row would start on.
    int line() const { return line_; }
    // The byte of the text (from the first, the byte-order mark's) where the
    // next row would start.
    std::size_t offset() const { return dropped_ + pos_; }

private:
    enum class Parsed { Row, End, NeedMore, Fault };
    struct Position {
        std::size_t pos, lineStart;
        int line;
    };

    void start();
    Parsed parse(CsvRow& row);
    // More of the source behind the window, the rows read dropped from it;
    // false when nothing more comes.
    bool more();
    void checkUtf8();
    bool fail(int line, int column, std::string message);
    // The column of pos_, counted on from where it was last asked.
    int column();
    bool atLineEnd() const;
    std::size_t lineEndLength() const;  // of the line end at pos_
    // Whether what the window holds cannot yet tell what stands at `at`.
    bool cutAt(std::size_t at) const { return !final_ && at + 1 >= text_.size(); }
    bool isBlank(char c) const;  // a blank around a value: a space, a tab unless it separates
    void skipBlanks();
    Parsed readQuoted(CsvCell& cell);
    void readPlain(CsvCell& cell);

    CsvSource* source_ = nullptr;
    std::size_t piece_ = 0;
    std::string buffer_;     // a source's bytes in the window
    std::string_view text_;  // the window: the whole text, or buffer_
    bool final_ = true;      // nothing comes after the window
    std::string undoubled_;  // quoted cells of this row with their quotes undoubled
    std::size_t pos_ = 0, lineStart_ = 0;
    std::size_t dropped_ = 0;  // bytes of a source dropped from the window
    std::size_t countedFrom_ = std::string_view::npos, countedTo_ = 0;
    int counted_ = 1;
    int line_ = 1;
    std::size_t checkedTo_ = 0;  // UTF-8 up to here
    char separator_ = ',';
    std::string_view lineEnd_ = "\n";
    bool utf8_ = true, utf8Known_ = false, bom_ = false;
    std::optional<CsvFault> fault_;
};

// One cell as a spreadsheet reads it back: quoted when it holds the
// separator, a quote or a line end, begins or ends with a blank or begins
// with the byte-order mark's character; each quote doubled.
std::string csvCell(std::string_view text, char separator = ',');
// The same, added to `out`.
void appendCsvCell(std::string& out, std::string_view text, char separator);
// The most bytes a cell of `size` bytes takes written: every byte a quote,
// doubled, inside quotes.
constexpr std::size_t csvCellRoom(std::size_t size) { return 2 * size + 2; }
// The same, written at `to`, which has the cell's room; where it ends.
char* writeCsvCell(char* to, std::string_view text, char separator);
// The bytes of `text` at `to`, as they are; where they end. A cell is a few
// bytes, which fixed-size copies that overlap take in two moves, where a
// call to memcpy costs more than the copy.
inline char* copyBytes(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
    return to + n;
}

// What a file is that is no CSV text, said for a person (a zip or gzip
// file, UTF-16 text), from its first bytes; nothing for text.
std::optional<std::string> notCsv(std::string_view start);

// Whether bytes begin as a zip file (a spreadsheet's, say) does.
bool startsAsZip(std::string_view start);

// A result typed as m:ss ("1:05") that a spreadsheet took for a time of day
// and saved as one ("01:05:00 AM", "12:59:00 AM", "1:05:00"): the m:ss that
// was typed, or nothing when the text is no such time.
std::optional<std::string> typedMinutesSeconds(std::string_view text);
