// The spreadsheet-tolerant CSV reader: what it makes of the files that
// spreadsheets write, where it says each cell stands, and what it refuses.
#include "csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A text handed over `piece` bytes at a time.
class PieceSource : public CsvSource {
public:
    PieceSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
    std::size_t read(char* to, std::size_t room) override {
        const std::size_t n = std::min({room, piece_, text_.size()});
        text_.copy(to, n);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
    std::size_t piece_;
};

// Every cell as "line:column=text", rows split by " | ", then the fault.
std::string cellsRead(CsvReader& reader, std::optional<CsvFault>& fault) {
    std::string out;
    CsvRow row;
    while (reader.next(row)) {
        if (!out.empty()) out += " | ";
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const CsvCell& c = row.cells[i];
            out += (i ? " " : "") + std::to_string(c.line) + ":" + std::to_string(c.column) + "=" + std::string(c.text);
        }
    }
    fault = reader.fault();
    if (fault) out += " / " + std::to_string(fault->line) + ":" + std::to_string(fault->column) + " " + fault->message;
    return out + " / " + reader.separator() + std::string(reader.lineEnd()) + (reader.utf8() ? "utf8" : "1252");
}

// The cells of the whole text; read from a source a few bytes at a time,
// the text gives the same cells, places and fault.
std::string cellsOf(std::string_view text, std::optional<CsvFault>* fault = nullptr) {
    CsvReader reader(text);
    std::optional<CsvFault> found;
    const std::string whole = cellsRead(reader, found);
    for (std::size_t piece : {1, 2, 3, 5, 8}) {
        PieceSource source(text, piece);
        CsvReader pieces(source, piece);
        std::optional<CsvFault> ignored;
        EXPECT_EQ(cellsRead(pieces, ignored), whole) << "in pieces of " << piece << ": " << text;
    }
    if (fault) *fault = found;
    return whole.substr(0, whole.find(" / "));
}

TEST(CsvReader, ReadsWhatSpreadsheetsWriteWithTheLineAndColumnOfEachValue) {
    const std::pair<std::string, std::string> cases[] = {
        {"a,b\n1,2\n", "1:1=a 1:3=b | 2:1=1 2:3=2"},
        {"\xef\xbb\xbf"
         "a,b\r\n1,2\r\n",
         "1:1=a 1:3=b | 2:1=1 2:3=2"},                                  // the mark takes no column
        {"a;b;c\n1,5;2;3", "1:1=a 1:3=b 1:5=c | 2:1=1,5 2:5=2 2:7=3"},  // decided by the header
        {"a,b;c\n1;2,3", "1:1=a 1:3=b;c | 2:1=1;2 2:5=3"},
        {"\"x;y\";b;c,d\n", "1:1=x;y 1:7=b 1:9=c,d"},  // a quoted separator does not count
        {" a ,\t b\t\n  1  ,2", "1:2=a 1:7=b | 2:3=1 2:7=2"},
        {"\"a\"\"b\" , \" c \"\n", "1:1=a\"b 1:10= c "},  // blanks inside quotes are the value's
        {"name,x\n\"two\nlines\",1\n", "1:1=name 1:6=x | 2:1=two\nlines 3:8=1"},
        {"é,ü,x\n", "1:1=é 1:3=ü 1:5=x"},  // columns in characters
        {"a,,b,\n", "1:1=a 1:3= 1:4=b 1:6="},
        {"a\n\n\nb\n\n\r\n", "1:1=a | 2:1= | 3:1= | 4:1=b"},  // blank lines at the end are no rows
        {"a\rb,c\r", "1:1=a | 2:1=b 2:3=c"},                  // CR alone ends a line, as Excel for Mac saves
        {"\"x\ry\",1\r2,3", "1:1=x\ry 2:4=1 | 3:1=2 3:3=3"},  // inside quotes as well
        {"\xe9,\xfc,x\n", "1:1=\xe9 1:3=\xfc 1:5=x"},         // not UTF-8: Windows-1252, a byte a column
        {"\xc3\xa9\xe9,x\n", "1:1=\xc3\xa9\xe9 1:5=x"},       // valid UTF-8 in it is no character of its own
        {"", ""},
        {"\xef\xbb\xbf", ""},
        {"a\tb c\t\n1\t\t 2 \n", "1:1=a 1:3=b c 1:7= | 2:1=1 2:3= 2:5=2"},  // tab-separated
        {"a\t,b\n", "1:1=a 1:4=b"},  // with a comma on the line, a tab is a blank
        // The separator of the first line that has one: a title may stand above.
        {"Period 3\n\nx;y\n1;2,5\n", "1:1=Period 3 | 2:1= | 3:1=x 3:3=y | 4:1=1 4:3=2,5"},
    };
    for (const auto& [text, expected] : cases) {
        std::optional<CsvFault> fault;
        EXPECT_EQ(cellsOf(text, &fault), expected) << text;
        EXPECT_FALSE(fault) << text;
    }
}

TEST(CsvReader, KnowsTheSeparatorLineEndAndMarkToWriteBack) {
    CsvReader windows(
        "\xef\xbb\xbf"
        "a;b\r\n1;2\n");
    EXPECT_EQ(windows.separator(), ';');
    EXPECT_EQ(windows.lineEnd(), "\r\n");
    EXPECT_TRUE(windows.byteOrderMark());
    CsvReader plain("\"a\r\nb\",c\n");  // a line end inside quotes is not the first line's
    EXPECT_EQ(plain.separator(), ',');
    EXPECT_EQ(plain.lineEnd(), "\n");
    EXPECT_FALSE(plain.byteOrderMark());
    EXPECT_TRUE(plain.utf8());
    CsvReader mac("a;b\r1;2\r");
    EXPECT_EQ(mac.separator(), ';');
    EXPECT_EQ(mac.lineEnd(), "\r");
    EXPECT_FALSE(CsvReader("Zo\xeb\n").utf8());
}

TEST(CsvReader, TellsEmptyLinesAndWhereARowEnds) {
    CsvReader reader("a,b\n\n  \nxé,\"y\"  \n");
    CsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.endColumn, 4);
    ASSERT_TRUE(reader.next(row));
    EXPECT_TRUE(row.empty);
    ASSERT_TRUE(reader.next(row));
    EXPECT_FALSE(row.empty);  // blanks are a row of one empty cell
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.line, 4);
    EXPECT_EQ(row.endLine, 4);
    EXPECT_EQ(row.endColumn, 9);
    EXPECT_FALSE(reader.next(row));
    EXPECT_EQ(reader.line(), 5);
}

TEST(CsvReader, RefusesWhatIsOutOfShapeWhereItStands) {
    const std::tuple<std::string, int, int, std::string> cases[] = {
        {"a,b\n1,\"2\n3\n", 2, 3, "a quoted field is not closed"},
        {"a,b\n1,\"2\"x,3\n", 2, 6, "text after the closing quote of a field"},
        {"a,b\n1,\"2\" \"3\"\n", 2, 7, "text after the closing quote of a field"},
        {"a,b\n\"1,2\n3,\"4\"\n", 2, 1, "a quoted field is not closed"},  // rather than 3:4
        {"\xff\xfe"
         "a\0,\0b\0",
         1, 1, "the file is UTF-16 text; save it as CSV in UTF-8"},
        {std::string("N\0a\0m\0e\0,\0A\0g\0e\0\n\0", 18), 1, 1,
         "the file is UTF-16 text without a byte-order mark: save it as CSV UTF-8"},
        {std::string("\0N\0a\0m\0e\0,\0A\0g\0e\0\n", 18), 1, 1,
         "the file is UTF-16 text without a byte-order mark: save it as CSV UTF-8"},
        {"\x1f\x8b\x08\x00", 1, 1, "the file is a gzip file, not CSV; unpack it first (gunzip)"},
        {std::string("a,b\n\0\0\0\x01", 8), 1, 1,
         "the file holds NUL (zero) bytes, so it is no text file; save the list as CSV UTF-8"},
        // Past the first line and its next byte, but within the start that
        // tells what a file is, however the source cuts it.
        {std::string("Name,Gender,Age\nS,11,\0,x\n", 25), 1, 1,
         "the file holds NUL (zero) bytes, so it is no text file; save the list as CSV UTF-8"},
    };
    for (const auto& [text, line, column, message] : cases) {
        std::optional<CsvFault> fault;
        cellsOf(text, &fault);
        ASSERT_TRUE(fault) << text;
        EXPECT_EQ(fault->line, line) << text;
        EXPECT_EQ(fault->column, column) << text;
        EXPECT_EQ(fault->message, message);
    }
}

TEST(CsvReader, AWrittenCellReadsBackAsItWas) {
    for (const std::string text : {"plain", "5'10\"", "a,b", "a;b", " spaced ", "two\nlines", "", "\"q\""}) {
        for (char separator : {',', ';'}) {
            const std::string cell = csvCell(text, separator);
            const std::string sep(1, separator), file = "h" + sep + "h\n" + cell + sep + "x\n";
            CsvReader reader(file);
            CsvRow row;
            ASSERT_TRUE(reader.next(row) && reader.next(row)) << file;
            ASSERT_EQ(row.cells.size(), 2u) << cell;
            EXPECT_EQ(row.cells[0].text, text) << cell;
        }
    }
    // Every length a plain cell is copied in, byte for byte.
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
        EXPECT_EQ(csvCell(plain), plain);
    }
    EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
    EXPECT_EQ(csvCell("a,b", ';'), "a,b");
    // First in a file, a cell that begins with the mark's character is not
    // taken for the mark.
    const std::string file = csvCell("\xef\xbb\xbfName") + ",x\n";
    CsvReader first(file);
    CsvRow row;
    ASSERT_TRUE(first.next(row));
    EXPECT_FALSE(first.byteOrderMark());
    EXPECT_EQ(row.cells[0].text, "\xef\xbb\xbfName");
}

TEST(CsvReader, TakesBackTheTimesOfDayThatSpreadsheetsMakeOfMinutesAndSeconds) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"01:05:00 AM", "1:05"},   {"12:59:00 AM", "0:59"},      {"1:05:00", "1:05"},
        {"02:00:00", "2:00"},      {"00:44:00", "0:44"},         {"12:05:00 PM", "12:05"},
        {"1:05", std::nullopt},    {"1:05:30", std::nullopt},    {"13:05:00 AM", std::nullopt},
        {"1:65:00", std::nullopt}, {"1:05:00 XM", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, typed] : cases) EXPECT_EQ(typedMinutesSeconds(text), typed) << text;
}

}  // namespace
