// An .xlsx file: the workbook's first sheet (or the one named), its shared
// strings and its cell formats, then the sheet's rows, each cell shown as
// the spreadsheet shows it.
#include <cstdlib>
#include <vector>

#include "sheet_reader.h"
#include "shown_cell.h"

namespace {

// Collects what one small entry's XML says, through a function per element.
template <typename Start>
class Collector : public XmlHandler {
public:
    // The function is copied in. The lambdas passed here capture by reference, so their results
    // still land in the caller's variables.
    explicit Collector(Start start) : start_(start) {}
    void start(std::string_view name, const char** attributes) override { start_(name, attributes); }
    void end(std::string_view) override {}
    void text(std::string_view) override {}

private:
    Start start_;
};

// The whole entry is fed as one last piece, and `start` runs for each element during that feed.
// When the XML turns out damaged, what `start` has gathered is incomplete, so callers give up on
// false. Only XML faults get the entry's name put in front here.
template <typename Start>
bool readEntry(ZipArchive& zip, const std::string& name, Start start, std::string& why) {
    std::string bytes;
    if (!zip.readWhole(name, kSmallEntryLimit, bytes, why)) return false;
    Collector<Start> collector(start);
    XmlStream stream(collector);
    if (stream.feed(bytes, true, why)) return true;
    why = "the spreadsheet's " + name + ": " + why;
    return false;
}

// Whether a number format shows a time: an hour or a second in it, outside
// quoted text and the brackets of a colour or a locale ([h] and [ss] count).
bool timeFormat(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        // The character after a backslash is shown as it stands, so an escaped h is no hour.
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t close = code.find(']', i);
            const std::string_view inside = code.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
            // [HH] or [ss] counts elapsed time and settles the question. Other brackets are
            // skipped whole; otherwise the h in [White] would pass for an hour.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 's' || inside[0] == 'S'))
                return true;
            if (close == std::string_view::npos) return false;
            i = close;
            continue;
        }
        // An m alone decides nothing, because it stands for months as well as minutes; mm:ss is
        // still recognised by its s.
        if (c == 'h' || c == 'H' || c == 's' || c == 'S') return true;
    }
    return false;
}

// The built-in formats that show a time.
bool builtInTime(long id) { return (id >= 18 && id <= 21) || (id >= 45 && id <= 47); }

// "AB12" as its column (from 0); -1 when it has no letters.
long columnOfReference(std::string_view ref) {
    // Letters count as digits from 1 to 26: AB is 1 * 26 + 2 = 28, returned as 27. The row digits
    // after them are ignored.
    long column = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        column = column * 26 + (ref[i] - 'A' + 1);
        // Stops before a long run of letters can overflow. The value returned is one past the last
        // column counted from 0, so the rows refuse it; XFD gives 16384 here, passes, and becomes
        // 16383.
        if (column > kSheetColumns) return kSheetColumns;
    }
    return i == 0 ? -1 : column - 1;
}

// Only plain digits count, nine at most, so that the value fits a long of 32 bits. A sign, a space
// or an empty text gives `otherwise`, which lets the caller choose between a default and a mark
// such as -1.
long number(std::string_view text, long otherwise) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return otherwise;
    return std::atol(std::string(text).c_str());
}

// Works in two stages. prepare follows the sheet's name to its relationship and on to its entry,
// then loads the styles and shared strings, because cells refer to both by index. After that the
// sheet's XML arrives through start, text and end: the start of a `c` sets the cell's state, text
// gathers its value, and its end hands the shown text to rows_. Nothing after the end of sheetData
// is looked at.
class XlsxReader : public SheetReader {
public:
    using SheetReader::SheetReader;

    bool prepare(ZipArchive& zip, const std::string& sheet, std::string& entry, std::string& why) override {
        std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship
        if (!readEntry(
                zip, "xl/workbook.xml",
                [&](std::string_view name, const char** a) {
                    if (name == "sheet") sheets.emplace_back(attribute(a, "name"), attribute(a, "id"));
                },
                why))
            return false;
        std::string relationship;
        std::string names;
        for (const auto& [name, id] : sheets) {
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
            // The first match is kept because relationship is then no longer empty. With no name
            // asked for, every sheet matches, so the first one is taken. The loop still runs on,
            // to list all the names for the message below.
            if (relationship.empty() && (sheet.empty() || name == sheet)) name_ = name, relationship = id;
        }
        if (relationship.empty()) {
            why = sheets.empty() ? "the spreadsheet has no sheet"
                                 : "the spreadsheet has no sheet named \"" + sheet + "\"; its sheets: " + names;
            return false;
        }
        if (!readEntry(
                zip, "xl/_rels/workbook.xml.rels",
                [&](std::string_view name, const char** a) {
                    if (name == "Relationship" && attribute(a, "Id") == relationship) entry = attribute(a, "Target");
                },
                why))
            return false;
        // A leading slash counts from the root of the zip, whose entry names have none; any other
        // target counts from xl/, so worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
        if (entry.starts_with('/'))
            entry.erase(0, 1);
        else
            entry = "xl/" + entry;
        return readStyles(zip, why) && readStrings(zip, why);
    }

    bool finish(std::string&) override { return true; }
    std::string sheetName() const override { return name_; }

    void start(std::string_view name, const char** a) override {
        if (done_) return;
        if (name == "row") {
            // A row without a number passes 0, which stands for the next row.
            check(rows_.startRow(number(attribute(a, "r"), 0), why_));
        } else if (name == "c") {
            const std::string_view ref = attribute(a, "r");
            column_ = ref.empty() ? -1 : columnOfReference(ref);
            // The type is kept as an own string, since it is needed again at the end of the cell.
            type_ = attribute(a, "t");
            const long style = number(attribute(a, "s"), 0);
            // A style number past the end of the list means no time format, which also covers a
            // workbook without styles.
            time_ = style >= 0 && static_cast<std::size_t>(style) < timeStyles_.size() && timeStyles_[style];
            value_.clear();
        } else if (name == "v" || (name == "t" && type_ == "inlineStr")) {
            // Text in other elements, such as a formula, is not gathered, so it cannot mix with
            // the value.
            inValue_ = true;
        } else if (name == "rPh") {
            inPhonetic_ = true;
        }
    }

    void end(std::string_view name) override {
        if (done_) return;
        if (name == "v" || name == "t") {
            inValue_ = false;
        } else if (name == "rPh") {
            inPhonetic_ = false;
        } else if (name == "c") {
            check(rows_.cell(column_, shown(), 1, why_));
        } else if (name == "row") {
            check(rows_.endRow(1, why_));
        } else if (name == "sheetData") {
            done_ = true;
        }
    }

    void text(std::string_view text) override {
        // Text is appended because one value may come in several runs. The size is tested before
        // adding, so the value may pass the limit by one piece but then grows no more.
        if (inValue_ && !inPhonetic_ && value_.size() < kSmallEntryLimit) value_ += text;
    }

private:
    std::string shown() const {
        if (type_ == "s") {
            // The value is an index into the shared strings; one that is no number or lies past
            // the end shows as an empty cell.
            const long i = number(value_, -1);
            return i >= 0 && static_cast<std::size_t>(i) < strings_.size() ? strings_[static_cast<std::size_t>(i)] : "";
        }
        if (type_ == "b") return value_ == "1" ? "TRUE" : "FALSE";
        if (!type_.empty() && type_ != "n") return value_;  // text, a formula's text, an error, a date
        // An empty value would be parsed as 0 and shown as 0:00:00, so a cell with only a time
        // style must skip this.
        if (time_ && !value_.empty()) {
            char* end = nullptr;
            const double days = std::strtod(value_.c_str(), &end);
            if (*end == '\0') return shownTime(days);
        }
        return shownNumber(value_);
    }

    bool readStyles(ZipArchive& zip, std::string& why) {
        if (!zip.has("xl/styles.xml")) return true;
        std::vector<std::pair<long, bool>> formats;
        bool inCellFormats = false;
        class Styles : public XmlHandler {
        public:
            Styles(std::vector<std::pair<long, bool>>& formats, std::vector<bool>& styles, bool& in)
                : formats_(formats), styles_(styles), in_(in) {}
            void start(std::string_view name, const char** a) override {
                if (name == "numFmt")
                    formats_.emplace_back(number(attribute(a, "numFmtId"), -1), timeFormat(attribute(a, "formatCode")));
                if (name == "cellXfs") in_ = true;
                // The same element also occurs outside cellXfs, where it must not be counted: a
                // cell's style number is a position in this list alone.
                if (name == "xf" && in_) {
                    const long id = number(attribute(a, "numFmtId"), 0);
                    bool time = builtInTime(id);
                    // A format declared in the file overrides the built-in meaning of its id, and
                    // the last of several with the same id wins. This relies on the numFmt
                    // elements standing before cellXfs.
                    for (const auto& [custom, isTime] : formats_)
                        if (custom == id) time = isTime;
                    styles_.push_back(time);
                }
            }
            void end(std::string_view name) override {
                if (name == "cellXfs") in_ = false;
            }
            void text(std::string_view) override {}

        private:
            std::vector<std::pair<long, bool>>& formats_;
            std::vector<bool>& styles_;
            bool& in_;
        } styles(formats, timeStyles_, inCellFormats);
        std::string bytes;
        if (!zip.readWhole("xl/styles.xml", kSmallEntryLimit, bytes, why)) return false;
        XmlStream stream(styles);
        if (stream.feed(bytes, true, why)) return true;
        why = "the spreadsheet's xl/styles.xml: " + why;
        return false;
    }

    // Each shared string whole, its runs joined, its phonetic reading left out.
    bool readStrings(ZipArchive& zip, std::string& why) {
        if (!zip.has("xl/sharedStrings.xml")) return true;
        class Strings : public XmlHandler {
        public:
            explicit Strings(std::vector<std::string>& strings) : strings_(strings) {}
            void start(std::string_view name, const char**) override {
                // Every si adds a string, even one without text, or the indexes of those after it
                // would shift.
                if (name == "si") strings_.emplace_back();
                if (name == "t") inText_ = true;
                if (name == "rPh") inPhonetic_ = true;
            }
            void end(std::string_view name) override {
                if (name == "t") inText_ = false;
                if (name == "rPh") inPhonetic_ = false;
            }
            void text(std::string_view text) override {
                // The runs of one string are joined: in the test's second string, b and c give
                // "bc", and the phonetic x is passed over.
                if (inText_ && !inPhonetic_ && !strings_.empty()) strings_.back() += text;
            }

        private:
            std::vector<std::string>& strings_;
            bool inText_ = false, inPhonetic_ = false;
        } strings(strings_);
        ZipArchive::Entry entry;
        if (!zip.open("xl/sharedStrings.xml", kSmallEntryLimit, entry, why)) return false;
        XmlStream stream(strings);
        char piece[1 << 16];
        for (;;) {
            const std::size_t n = entry.read(piece, sizeof piece, why);
            // The reason is checked before the feed, so that a failed read is not passed on as the
            // empty last piece.
            if (!why.empty()) return false;
            if (!stream.feed({piece, n}, n == 0, why)) {
                why = "the spreadsheet's xl/sharedStrings.xml: " + why;
                return false;
            }
            if (n == 0) return true;
        }
    }

    std::string name_;
    std::vector<std::string> strings_;
    // One entry for each xf of cellXfs, in file order: whether that style shows a time.
    std::vector<bool> timeStyles_;
    long column_ = -1;
    std::string type_, value_;
    bool time_ = false, inValue_ = false, inPhonetic_ = false, done_ = false;
};

}  // namespace

std::unique_ptr<SheetReader> xlsxReader(SheetRows& rows) { return std::make_unique<XlsxReader>(rows); }
