// Reading CSV cell by cell with the line and column of each, and quoting a
// cell for writing.
#include "csv_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "windows_1252.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
// The first line is looked for in this much of a source, for its separator
// and its line end.
constexpr std::size_t kFirstLineRoom = std::size_t{1} << 20;
// What a file is, told from this much of its start.
constexpr std::size_t kSniffRoom = 64;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The bytes that have a cell quoted: a quote and the line ends always
// (bit 0x80), and the separators a list may have, a bit each.
constexpr std::array<std::uint8_t, 256> kQuotingBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    bytes['"'] = bytes['\n'] = bytes['\r'] = 0x80;
    bytes[','] = 1, bytes[';'] = 2, bytes['\t'] = 4;
    return bytes;
}();

// The bits of kQuotingBytes that quote a cell with this separator; 0 for a
// separator the table does not know.
std::uint8_t quotingMask(char separator) {
    switch (separator) {
        case ',':
            return 0x81;
        case ';':
            return 0x82;
        case '\t':
            return 0x84;
        default:
            return 0;
    }
}

// A byte that continues a UTF-8 character takes no column of its own.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }

// How many lines are looked through for the first one with a separator:
// a title and a blank line may stand above the header.
constexpr int kSeparatorLines = 20;

// The separator of the first line that has one, outside quotes: a comma or
// a semicolon, whichever it has more of (a comma on a tie), or a tab on a
// line that has neither, as a tab-separated export writes; nothing while
// the text given holds no such whole line (unless it is `whole`).
std::optional<char> separatorOf(std::string_view text, bool whole) {
    int commas = 0, semicolons = 0, tabs = 0, lines = 0;
    bool quoted = false, lineEnded = whole;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(c)) {
            if (commas + semicolons + tabs > 0) {
                lineEnded = true;
                break;
            }
            if (++lines == kSeparatorLines) return ',';
        }
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (commas + semicolons + tabs == 0 || !lineEnded) return std::nullopt;
    if (semicolons > commas) return ';';
    if (commas == 0 && semicolons == 0) return '\t';
    return ',';
}

// Where the first line ends, outside quotes.
std::size_t firstLineEnd(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && isLineEnd(text[i])) return i;
    }
    return std::string_view::npos;
}

// How the first line ends: LF, CR LF or CR alone.
std::string_view lineEndOf(std::string_view text) {
    const std::size_t i = firstLineEnd(text);
    if (i == std::string_view::npos || text[i] == '\n') return "\n";
    return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
    utf8Known_ = true;
    start();
    utf8_ = isUtf8(text_.substr(pos_));
}

CsvReader::CsvReader(CsvSource& source, std::size_t piece) : source_(&source), piece_(piece), final_(false) {
    if (std::optional<bool> known = source.utf8()) utf8_ = *known, utf8Known_ = true;
    // The first line whole, for its separator and line end, and the start
    // of the file as a whole read sees it, however the source cuts it.
    while (more()) {
        const std::size_t end = firstLineEnd(text_);
        if (text_.size() >= kFirstLineRoom) break;
        if (text_.size() < kSniffRoom) continue;
        if (end != std::string_view::npos && end + 1 < text_.size() && separatorOf(text_, false)) break;
    }
    start();
}

CsvReader::CsvReader(std::string_view text, char separator, bool utf8) : text_(text) {
    utf8Known_ = true;
    utf8_ = utf8;
    separator_ = separator;
}

void CsvReader::start() {
    if (std::optional<std::string> kind = notCsv(text_)) {
        fail(1, 1, *kind);
        return;
    }
    if (text_.starts_with(kUtf8Mark)) {
        bom_ = true;
        pos_ = lineStart_ = kUtf8Mark.size();
    }
    separator_ = separatorOf(text_.substr(pos_), final_).value_or(',');
    lineEnd_ = lineEndOf(text_.substr(pos_));
}

bool CsvReader::more() {
    if (!source_ || final_) return false;
    // The window keeps the row being read, from its first byte.
    const std::size_t drop = pos_;
    buffer_.erase(0, drop);
    dropped_ += drop;
    pos_ -= drop;
    lineStart_ -= drop;
    checkedTo_ -= std::min(checkedTo_, drop);
    countedFrom_ = std::string_view::npos;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + piece_);
    std::size_t got = 0;
    while (got < piece_) {
        const std::size_t n = source_->read(buffer_.data() + had + got, piece_ - got);
        if (n == 0) {
            final_ = true;
            break;
        }
        got += n;
    }
    buffer_.resize(had + got);
    text_ = buffer_;
    if (!utf8Known_) checkUtf8();
    return got > 0;
}

void CsvReader::checkUtf8() {
    if (!utf8_) return;
    const std::string_view rest = text_.substr(checkedTo_);
    const std::size_t valid = validUtf8Length(rest);
    checkedTo_ += valid;
    // A character that the piece read cuts in two is known with the next.
    if (valid == rest.size() || (!final_ && startsUtf8(rest.substr(valid)))) return;
    utf8_ = false;
}

bool CsvReader::fail(int line, int column, std::string message) {
    fault_ = CsvFault{line, column, std::move(message)};
    return false;
}

int CsvReader::column() {
    if (countedFrom_ != lineStart_) countedFrom_ = countedTo_ = lineStart_, counted_ = 1;
    if (countedTo_ >= pos_) return counted_;
    // Counted in locals, which the compiler keeps in registers.
    int counted = counted_;
    if (utf8_)
        for (std::size_t i = countedTo_; i < pos_; ++i) counted += startsCharacter(text_[i]);
    else
        counted += static_cast<int>(pos_ - countedTo_);
    countedTo_ = pos_;
    return counted_ = counted;
}

bool CsvReader::atLineEnd() const { return pos_ >= text_.size() || isLineEnd(text_[pos_]); }

std::size_t CsvReader::lineEndLength() const {
    return text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
}

bool CsvReader::isBlank(char c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }

void CsvReader::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

CsvReader::Parsed CsvReader::readQuoted(CsvCell& cell) {
    const int line = line_, column = this->column();
    cell.quoted = true;
    const std::size_t from = ++pos_, undoubledFrom = undoubled_.size();
    bool doubled = false;
    for (;; ++pos_) {
        if (pos_ >= text_.size()) {
            if (!final_) return Parsed::NeedMore;
            fail(line, column, "a quoted field is not closed");
            return Parsed::Fault;
        }
        const char c = text_[pos_];
        if (isLineEnd(c) || c == '"') {
            if (cutAt(pos_)) return Parsed::NeedMore;  // LF after CR, or a second quote, may follow
        }
        if (c == '"') {
            if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '"') break;
            // The cell's text is gathered apart from the first doubled quote on.
            if (!doubled) undoubled_.append(text_.substr(from, pos_ - from));
            doubled = true;
            ++pos_;
        } else if (c == '\n' || (c == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] != '\n'))) {
            ++line_;
            lineStart_ = pos_ + 1;
        }
        if (doubled) undoubled_ += c;
    }
    cell.text = doubled ? std::string_view(undoubled_).substr(undoubledFrom) : text_.substr(from, pos_ - from);
    ++pos_;
    skipBlanks();
    if (atLineEnd() || text_[pos_] == separator_) return Parsed::Row;
    // Text after a quote that closed lines later: most likely the quote that
    // opened it was meant to close on its own line.
    if (line_ != line)
        fail(line, column, "a quoted field is not closed");
    else
        fail(line_, this->column(), "text after the closing quote of a field");
    return Parsed::Fault;
}

void CsvReader::readPlain(CsvCell& cell) {
    const std::size_t start = pos_;
    while (!atLineEnd() && text_[pos_] != separator_) ++pos_;
    std::string_view text = text_.substr(start, pos_ - start);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    cell.text = text;
}

CsvReader::Parsed CsvReader::parse(CsvRow& row) {
    // Blank lines at the very end are no rows.
    std::size_t rest = pos_;
    while (rest < text_.size() && isLineEnd(text_[rest])) ++rest;
    if (rest == text_.size()) return final_ ? Parsed::End : Parsed::NeedMore;
    // Undoubled quoted cells never outgrow the row, nor this room.
    undoubled_.clear();
    undoubled_.reserve(text_.size() - pos_);
    row.cells.clear();
    row.line = line_;
    const std::size_t rowStart = pos_;
    for (;;) {
        skipBlanks();
        CsvCell cell;
        cell.line = line_;
        cell.column = column();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            if (const Parsed p = readQuoted(cell); p != Parsed::Row) return p;
        } else {
            readPlain(cell);
        }
        row.cells.push_back(cell);
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            continue;
        }
        break;
    }
    // The row ends at a line end, or where the whole text does.
    if (cutAt(pos_)) return Parsed::NeedMore;
    row.endLine = line_;
    row.endColumn = column();
    row.empty = pos_ == rowStart;
    if (pos_ < text_.size()) pos_ += lineEndLength();
    ++line_;
    lineStart_ = pos_;
    return Parsed::Row;
}

bool CsvReader::next(CsvRow& row) {
    while (!fault_) {
        const std::size_t pos = pos_, lineStart = lineStart_;
        const int line = line_;
        switch (parse(row)) {
            case Parsed::Row:
                return true;
            case Parsed::End:
            case Parsed::Fault:
                return false;
            case Parsed::NeedMore:
                // The row again from its start, with more of it in the window.
                pos_ = pos, lineStart_ = lineStart, line_ = line;
                countedFrom_ = std::string_view::npos;
                more();
                break;
        }
    }
    return false;
}

CsvPlace placeInFile(const CsvCell& cell, int index) {
    CsvPlace place{cell.line, cell.column + (cell.quoted ? 1 : 0)};
    int character = 0;
    const std::string_view text = cell.text;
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

char* writeCsvCell(char* to, std::string_view text, char separator) {
    // A cell that begins with the byte-order mark's character is quoted too:
    // first in a file, a reader would take it for the mark and drop it.
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    bool plain = text.empty() || (!isBlank(text.front()) && !isBlank(text.back()) &&
                                  (text.front() != kUtf8Mark.front() || !text.starts_with(kUtf8Mark)));
    // Every cell of a written list passes here: a table's byte for each of
    // its bytes, with no early way out.
    const std::uint8_t mask = quotingMask(separator);
    std::uint8_t special = 0;
    if (mask)
        for (char c : text) special |= kQuotingBytes[static_cast<unsigned char>(c)] & mask;
    else
        for (char c : text) special |= c == '"' || isLineEnd(c) || c == separator;
    plain = plain && !special;
    if (plain) return copyBytes(to, text);
    *to++ = '"';
    for (char c : text) {
        if (c == '"') *to++ = '"';
        *to++ = c;
    }
    *to++ = '"';
    return to;
}

void appendCsvCell(std::string& out, std::string_view text, char separator) {
    const std::size_t had = out.size();
    out.resize(had + csvCellRoom(text.size()));
    out.resize(static_cast<std::size_t>(writeCsvCell(out.data() + had, text, separator) - out.data()));
}

std::string csvCell(std::string_view text, char separator) {
    std::string out;
    appendCsvCell(out, text, separator);
    return out;
}

std::optional<std::string> notCsv(std::string_view start) {
    auto starts = [&](std::string_view magic) { return start.starts_with(magic); };
    if (starts("\xff\xfe") || starts("\xfe\xff")) return "the file is UTF-16 text; save it as CSV in UTF-8";
    if (startsAsZip(start))
        return "the file is a zip file, such as a spreadsheet (.xlsx, .ods): name its file rather than the standard "
               "input, or save it as CSV UTF-8";
    if (starts("\x1f\x8b")) return "the file is a gzip file, not CSV; unpack it first (gunzip)";
    if (starts("\xd0\xcf\x11\xe0"))
        return "the file is an old binary spreadsheet or document (.xls, .doc), not CSV; save it as CSV UTF-8";
    if (starts("%PDF")) return "the file is a PDF document, not CSV; save the list from its spreadsheet as CSV UTF-8";
    // Text in UTF-16 has a zero byte beside every ASCII character.
    const std::string_view head = start.substr(0, kSniffRoom);
    int evenZeros = 0, oddZeros = 0, zeros = 0;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == '\0') ++zeros, ++(i % 2 ? oddZeros : evenZeros);
    if (head.size() >= 4 &&
        (oddZeros * 4 >= static_cast<int>(head.size()) || evenZeros * 4 >= static_cast<int>(head.size())) &&
        (oddZeros == 0 || evenZeros == 0))
        return "the file is UTF-16 text without a byte-order mark: save it as CSV UTF-8";
    if (zeros > 0) return "the file holds NUL (zero) bytes, so it is no text file; save the list as CSV UTF-8";
    return std::nullopt;
}

bool startsAsZip(std::string_view start) { return start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06"); }

std::optional<std::string> typedMinutesSeconds(std::string_view text) {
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
    if (hours < 0 || minutes < 0 || minutes > 59 || text.substr(h + 3, 3) != ":00") return std::nullopt;
    std::string_view rest = text.substr(h + 6);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest == "AM" || rest == "am" || rest == "PM" || rest == "pm") {
        if (hours < 1 || hours > 12) return std::nullopt;
        hours = hours % 12 + (rest[0] == 'P' || rest[0] == 'p' ? 12 : 0);
    } else if (!rest.empty() || hours > 23) {
        return std::nullopt;
    }
    return std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}
