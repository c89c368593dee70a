// Reading CSV cell by cell with the line and column of each, and quoting a
// cell for writing.
#include "csv_reader.h"

#include "windows_1252.h"

namespace {

// Turns CSV text into rows of cells and keeps the line and column of each. The constructor settles
// encoding, separator and line end once. next() then moves pos_ forward through the text, handing
// each cell to readQuoted or readPlain, and returns false from the first fault on. Whatever
// crosses a line end must move line_ and lineStart_ along with pos_, because column() counts from
// lineStart_. The reader holds a view, so the text must outlive it. placeInFile, csvCell and
// typedMinutesSeconds need no reader.
constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A byte that continues a UTF-8 character takes no column of its own.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }

// The separator the first line uses more of, outside quotes; a comma on a tie.
char separatorOf(std::string_view text) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips this twice and so changes nothing. Line ends inside quotes are
        // skipped too, so a first row that spans lines is counted whole.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        commas += c == ',';
        semicolons += c == ';';
    }
    return semicolons > commas ? ';' : ',';
}

// How the first line, outside quotes, ends: LF, CR LF or CR alone.
std::string_view lineEndOf(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (text[i] == '\n') return "\n";
        if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
    }
    return "\n";
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with("\xff\xfe") || text_.starts_with("\xfe\xff")) {
        fail(1, 1, "the file is UTF-16 text; save it as CSV in UTF-8");
        return;
    }
    if (text_.starts_with(kUtf8Mark)) {
        bom_ = true;
        text_.remove_prefix(kUtf8Mark.size());
    }
    // Blank lines at the very end are no rows.
    while (text_.ends_with('\n') || text_.ends_with('\r')) text_.remove_suffix(1);
    separator_ = separatorOf(text_);
    utf8_ = isUtf8(text_);
    lineEnd_ = lineEndOf(text_);
}

bool CsvReader::fail(int line, int column, std::string message) {
    fault_ = CsvFault{line, column, std::move(message)};
    return false;
}

int CsvReader::column() {
    // A new lineStart_ restarts the count at 1; otherwise only the bytes passed since the last
    // call are counted, so a long line is not walked again for each cell. pos_ must not move back
    // within a line. In UTF-8, the b of "é,b" is at byte 3 and gets column 3, as é takes two bytes
    // but one column.
    if (countedFrom_ != lineStart_) countedFrom_ = countedTo_ = lineStart_, counted_ = 1;
    for (; countedTo_ < pos_; ++countedTo_) counted_ += !utf8_ || startsCharacter(text_[countedTo_]);
    return counted_;
}

bool CsvReader::atLineEnd() const { return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r'; }

// Expects pos_ to be on a line end inside the text; the first access is not bounds-checked.
std::size_t CsvReader::lineEndLength() const {
    return text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
}

void CsvReader::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

bool CsvReader::readQuoted(CsvCell& cell) {
    // The opening quote's place is kept, since an unclosed field is only noticed at the end of the
    // text or after a later quote.
    const int line = line_, column = this->column();
    cell.quoted = true;
    for (++pos_;; ++pos_) {
        if (pos_ >= text_.size()) return fail(line, column, "a quoted field is not closed");
        const char c = text_[pos_];
        if (c == '"') {
            if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '"') break;
            // Skips the first quote of a pair; the second is appended below, so "a""b" gives a"b.
            ++pos_;
        } else if (c == '\n' || (c == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] != '\n'))) {
            // The CR of a CR LF does not come here, so the pair counts as one line at its LF. Both
            // bytes still go into the cell's text.
            ++line_;
            lineStart_ = pos_ + 1;
        }
        cell.text += c;
    }
    ++pos_;
    skipBlanks();
    if (atLineEnd() || text_[pos_] == separator_) return true;
    // Text after a quote that closed lines later: most likely the quote that
    // opened it was meant to close on its own line.
    if (line_ != line) return fail(line, column, "a quoted field is not closed");
    return fail(line_, this->column(), "text after the closing quote of a field");
}

// A quote counts as plain text here, because only one at the start of a cell opens a quoted field.
// Leading blanks were already skipped by next().
void CsvReader::readPlain(CsvCell& cell) {
    const std::size_t start = pos_;
    while (!atLineEnd() && text_[pos_] != separator_) ++pos_;
    std::string_view text = text_.substr(start, pos_ - start);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    cell.text = text;
}

bool CsvReader::next(CsvRow& row) {
    if (fault_ || done_ || text_.empty()) return false;
    row = CsvRow{};
    row.line = line_;
    const std::size_t rowStart = pos_;
    for (;;) {
        skipBlanks();
        CsvCell cell;
        cell.line = line_;
        cell.column = column();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            // The row is left half filled at a fault and is not to be used.
            if (!readQuoted(cell)) return false;
        } else {
            readPlain(cell);
        }
        row.cells.push_back(std::move(cell));
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            // After a separator another cell is always read, even at the end of the line, so "a,"
            // gives two cells, the second empty.
            continue;
        }
        break;
    }
    row.endLine = line_;
    row.endColumn = column();
    // Only a line with no characters is empty; one holding just blanks is not. Both have a single
    // empty cell.
    row.empty = pos_ == rowStart;
    if (pos_ >= text_.size()) {
        // Without this flag, a further call at the end of the text would yield an extra row.
        done_ = true;
    } else {
        pos_ += lineEndLength();
        ++line_;
        lineStart_ = pos_;
    }
    return true;
}

CsvPlace placeInFile(const CsvCell& cell, int index) {
    // The value starts after the opening quote. For "a""b" at column 4, character 3 is the b: 5
    // for the start, 1 for a, 2 for the doubled quote, giving column 8. An index past the end
    // gives the place just after the text.
    CsvPlace place{cell.line, cell.column + (cell.quoted ? 1 : 0)};
    int character = 0;
    const std::string& text = cell.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text[i])) continue;
        if (++character == index) break;
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\n' || (text[i] == '\r' && !crLf)) {
            ++place.line;
            place.column = 1;
        } else if (!crLf) {  // CR LF: one line end, at its LF
            place.column += cell.quoted && text[i] == '"' ? 2 : 1;
        }
    }
    return place;
}

// The separator must be the one the file is written with: 1;5 stays bare between commas but is
// quoted between semicolons.
std::string csvCell(std::string_view text, char separator) {
    // A cell that begins with the byte-order mark's character is quoted too:
    // first in a file, a reader would take it for the mark and drop it.
    const bool plain = text.find_first_of(std::string{'"', '\n', '\r', separator}) == std::string_view::npos &&
                       (text.empty() || (!isBlank(text.front()) && !isBlank(text.back()))) &&
                       !text.starts_with(kUtf8Mark);
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> typedMinutesSeconds(std::string_view text) {
    // Gives -1 when the text is too short or holds anything but digits.
    auto digits = [&](std::size_t from, std::size_t count) {
        if (text.size() < from + count) return -1;
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const std::size_t h = text.find(':');
    if (h != 1 && h != 2) return std::nullopt;
    int hours = digits(0, h), minutes = digits(h + 1, 2);
    // Valid minutes prove that the text reaches h + 3, so the substr after them cannot throw.
    if (hours < 0 || minutes < 0 || minutes > 59 || text.substr(h + 3, 3) != ":00") return std::nullopt;
    std::string_view rest = text.substr(h + 6);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest == "AM" || rest == "am" || rest == "PM" || rest == "pm") {
        if (hours < 1 || hours > 12) return std::nullopt;
        // The hours are the minutes that were typed: 12 AM becomes 0, so "12:59:00 AM" gives 0:59,
        // and "1:05:00 PM" gives 13:05.
        hours = hours % 12 + (rest[0] == 'P' || rest[0] == 'p' ? 12 : 0);
    } else if (!rest.empty() || hours > 23) {
        return std::nullopt;
    }
    return std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}
