// Information page sources: parsing and checking the page's own title and
// text, and composing the whole page inside the one frame all pages share.
#include "page_source.h"

#include <cctype>
#include <cstdio>

#include "cp437.h"
#include "source_text.h"

namespace {

// Rows and columns are counted from 1 throughout, as on the screen; only Page turns them into
// offsets.
constexpr int kRows = 25, kColumns = 80;
// The frame: bright white on blue in every cell.
constexpr uint8_t kFrameAttribute = 1 * 16 + 15;
// The walls leave columns 3 to 78 for the titles, and the footer's top at row 22 makes 21 the last
// text row.
constexpr int kLeftWall = 2, kRightWall = 79;
constexpr int kTopRule = 2, kFooterTop = 22, kFooterRow = 23, kFooterBottom = 24;
constexpr int kFooterDivider = 61;
// The label fills columns 62 to 78, exactly the space between the divider and the right wall. The
// legend is 55 characters long and ends in column 58, short of the divider at 61.
constexpr int kLegendColumn = 4, kLabelColumn = 62, kLabelWidth = 17;
constexpr std::string_view kLegend = "<ESC>=Main Menu  <PgUp>=Previous Page  <PgDn>=Next Page";

// The text after "key:" when the line is that key.
bool keyed(const std::string& line, std::string_view key, std::string& value) {
    // The colon must follow the key directly, so "title row: 5" is not taken for the key "title".
    // The length is tested before the character after the key is read.
    if (line.compare(0, key.size(), key) != 0 || line.size() == key.size() || line[key.size()] != ':') return false;
    value = trim(std::string_view(line).substr(key.size() + 1));
    return true;
}

bool wholeNumber(const std::string& s, int& out) {
    // Three digits at most keep std::stoi within range. Signs, spaces and empty text are refused,
    // and `out` is left unchanged on failure.
    if (s.empty() || s.size() > 3) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    out = std::stoi(s);
    return true;
}

// Reads a page in two states: lines go to take until "text:" is met, and from then on to takeRow.
// An object serves one run, since its state is not reset, and it keeps only a view of the text,
// which must outlive it.
class PageParser {
public:
    PageParser(std::string_view text, const std::string& file) : text_(text) { page_.file = file; }

    PageSource run() {
        for (std::string_view line : sourceLines(text_)) {
            // Blank and comment lines are counted too, so the number matches the line in the
            // source.
            ++lineNo_;
            inText_ ? takeRow(line) : take(line);
        }
        if (!page_.pageLine) fail("no \"page:\" given", 1);
        if (!inText_) fail("no \"text:\" given");
        return page_;
    }

private:
    [[noreturn]] void fail(const std::string& what, int line = 0) const {
        throw ImageSourceError(page_.file, line ? line : lineNo_, what);
    }

    // A conversion error knows only its column, so it is turned into an ImageSourceError that
    // carries the file and line as well.
    std::string codePage(std::string_view utf8) const {
        std::string bytes;
        try {
            bytes = cp437::fromUtf8(utf8);
        } catch (const cp437::ConversionError& e) {
            fail(std::string(e.what()) + " (column " + std::to_string(e.column) + ")");
        }
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\f') fail("control character in column " + std::to_string(i + 1));
        return bytes;
    }

    void take(std::string_view raw) {
        std::string line = withoutComment(raw);
        if (line.empty()) return;
        std::string value;
        if (keyed(line, "page", value)) {
            if (page_.pageLine) fail("\"page:\" is given twice");
            std::size_t space = value.find(' ');
            std::string kind = value.substr(0, space);
            bool kindOk = !kind.empty();
            for (char ch : kind) kindOk = kindOk && std::islower(static_cast<unsigned char>(ch));
            // The test for a missing space must come first, because substr would throw on npos.
            // For "about 3" the kind is "about" and the number is read from " 3" after trimming.
            if (space == std::string::npos || !kindOk || !wholeNumber(trim(value.substr(space)), page_.number) ||
                page_.number < 1)
                fail("a page is written \"page: KIND NUMBER\", KIND in small letters, NUMBER from 1");
            page_.kind = kind;
            page_.pageLine = lineNo_;
        } else if (keyed(line, "label digits", value)) {
            if (!wholeNumber(value, page_.labelDigits) || page_.labelDigits > 15)
                fail("the label digits' colour is a foreground from 0 to 15");
        } else if (keyed(line, "title row", value)) {
            if (!wholeNumber(value, page_.titleRow) || page_.titleRow < kPageFirstRow ||
                page_.titleRow > kPageLastTextRow)
                fail("the title row must be 3 to 21");
            // Whether a title follows is known only at "text:", so the line is kept for a fault
            // reported then.
            titleRowLine_ = lineNo_;
        } else if (line.compare(0, 6, "title:") == 0) {
            // The title keeps its own spacing; only the ends are trimmed.
            std::string title = codePage(trim(std::string_view(raw).substr(raw.find(':') + 1)));
            if (title.empty()) fail("a title line is empty");
            // The title is measured after conversion, when one byte is one cell. It was taken from
            // the raw line, so a '#' in it is kept as text.
            int left = centredColumn(static_cast<int>(title.size()));
            if (left < kPageTitleLeft || left + static_cast<int>(title.size()) - 1 > kPageTitleRight)
                fail("the title line is " + std::to_string(title.size()) +
                     " long; centred it must fit columns 3 to 78");
            page_.titles.push_back(title);
        } else if (keyed(line, "text", value)) {
            if (!value.empty()) fail("the text rows start on the line after \"text:\"");
            if (titleRowLine_ && page_.titles.empty()) fail("a title row is given without a title", titleRowLine_);
            // A first text row of 22 is still accepted: the title and its blank row then end at 21
            // and no text row fits. The keys that set this row must come before "text:", since
            // later lines are read as rows.
            if (page_.firstTextRow() > kPageLastTextRow + 1)
                fail("the title leaves no room: its blank row would be below row 21");
            inText_ = true;
        } else {
            fail("unknown line \"" + line + "\"");
        }
    }

    void takeRow(std::string_view raw) {
        // Only trailing blanks are dropped; a row that starts with a space fails the bar check
        // below.
        std::size_t e = raw.size();
        while (e > 0 && (raw[e - 1] == ' ' || raw[e - 1] == '\t')) --e;
        std::string_view line = raw.substr(0, e);
        if (line.empty()) {
            ++blankLines_;  // allowed only after the last row
            return;
        }
        // Blank lines become a fault only when another row follows, so the fault is placed on the
        // line before this one.
        if (blankLines_) fail("a blank line inside the text; write a blank row as |...| with spaces", lineNo_ - 1);
        if (line.size() < 2 || line.front() != '|' || line.back() != '|')
            fail("a text row is written between bars, |...|");
        std::string bytes = codePage(line.substr(1, line.size() - 2));
        if (bytes.size() != static_cast<std::size_t>(kPageTextWidth))
            fail("a text row must be 75 wide (columns 4 to 78), this is " + std::to_string(bytes.size()));
        // The row follows from the rows already stored: if the text starts on row 5, the 17th row
        // is row 21 and an 18th is refused.
        int row = page_.firstTextRow() + static_cast<int>(page_.text.size());
        if (row > kPageLastTextRow)
            fail("the text ends on row 21 at the latest; this would be row " + std::to_string(row));
        page_.text.push_back(bytes);
    }

    std::string_view text_;
    PageSource page_;
    int lineNo_ = 0;
    int titleRowLine_ = 0;
    int blankLines_ = 0;
    bool inText_ = false;
};

// The cells of a page being composed.
struct Page {
    std::string characters = std::string(kRows * kColumns, ' ');
    std::string attributes = std::string(kRows * kColumns, static_cast<char>(kFrameAttribute));
    // Row 23, column 62 is offset 22 * 80 + 61 = 1821. As many bytes are replaced as are written,
    // so the size stays at 2000. Bytes past column 80 would run on into the next row, so callers
    // must keep to the width.
    void put(int row, int column, std::string_view bytes) {
        characters.replace((row - 1) * kColumns + column - 1, bytes.size(), bytes);
    }
    void fill(int row, int first, int last, std::string_view glyph) {
        for (int c = first; c <= last; ++c) put(row, c, glyph);
    }
    void colour(int row, int column, uint8_t attribute) {
        attributes[(row - 1) * kColumns + column - 1] = static_cast<char>(attribute);
    }
};

void drawFrame(Page& page) {
    static constexpr auto full = cp("█"), upper = cp("▀"), lower = cp("▄");
    for (int r = kTopRule; r <= kFooterBottom; ++r) {
        page.put(r, kLeftWall, full);
        page.put(r, kRightWall, full);
    }
    page.fill(kTopRule, kLeftWall + 1, kRightWall - 1, upper);
    page.fill(kFooterTop, kLeftWall + 1, kRightWall - 1, upper);
    page.fill(kFooterBottom, kLeftWall + 1, kRightWall - 1, lower);
    // The divider is drawn after the rules, which would otherwise overwrite it in rows 22 and 24.
    for (int r = kFooterTop; r <= kFooterBottom; ++r) page.put(r, kFooterDivider, full);
    page.put(kFooterRow, kLegendColumn, kLegend);
}

}  // namespace

// The first line with content decides, so a page source must begin with "page:" apart from
// comments. A text with no content counts as an image source.
bool isPageSource(std::string_view text) {
    for (std::string_view raw : sourceLines(text)) {
        std::string line = withoutComment(raw);
        if (!line.empty()) return line.compare(0, 5, "page:") == 0;
    }
    return false;
}

PageSource parsePageSource(std::string_view text, const std::string& file) { return PageParser(text, file).run(); }

// The page count must cover all pages of the kind, so pack_images composes pages only after it has
// read every source.
ImageSource composePage(const PageSource& source, int pageCount) {
    Page page;
    drawFrame(page);
    std::string label = "  Page " + std::to_string(source.number) + " of " + std::to_string(pageCount);
    // Padding fills the label's field. Two numbers of three digits, as in "  Page 100 of 100",
    // take exactly 17 characters.
    label.resize(kLabelWidth, ' ');
    page.put(kFooterRow, kLabelColumn, label);
    // Digits of both the number and the count are recoloured on the frame's blue; a negative value
    // leaves them in the frame's colour.
    if (source.labelDigits >= 0)
        for (std::size_t i = 0; i < label.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(label[i])))
                page.colour(kFooterRow, kLabelColumn + static_cast<int>(i), 1 * 16 + source.labelDigits);
    int row = source.titleRow;
    for (const std::string& title : source.titles)
        page.put(row++, centredColumn(static_cast<int>(title.size())), title);
    row = source.firstTextRow();
    for (const std::string& line : source.text) page.put(row++, kPageFirstColumn, line);

    ImageSource image;
    // Page 3 of kind "about" becomes aboutPage3. Two sources with the same kind and number get the
    // same name, which generateCatalogue refuses, and the line of "page:" serves as the name's
    // line.
    image.name = source.kind + "Page" + std::to_string(source.number);
    image.file = source.file;
    image.nameLine = source.pageLine;
    image.pageKind = source.kind;
    image.pageNumber = source.number;
    image.row = 1;
    image.column = 1;
    image.width = kColumns;
    image.height = kRows;
    image.characters = std::move(page.characters);
    image.attributes = std::move(page.attributes);
    return image;
}
