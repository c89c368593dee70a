// Reads image sources, packs them by the program's run-length rule and
// writes the embedding C++ file.
#include "image_packer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "cp437.h"
#include "packed_format.h"
#include "source_text.h"

namespace {

using namespace packed_format;

// Turns the text of an image source into characters and attributes, then packs both into bytes.
// parseImageSource runs a Parser over the lines: key lines fill in the image and open a grid, the
// grid takes rows until its height is reached, and the colour letters become attributes once the
// last line is read. packImage puts a five-byte header before the two packed streams, characters
// first. Errors in the source are thrown as ImageSourceError with the file and line.
constexpr int kScreenRows = 25, kScreenColumns = 80;
constexpr uint8_t kEscapeByte = 0;
// Runs shorter than these cost more packed than written out.
constexpr std::size_t kShortestEscapedRun = 4;
// A flagged run takes two bytes, so a pair breaks even and a single byte is shorter by itself.
constexpr std::size_t kShortestFlaggedRun = 2;

// "key: value" with the key matched exactly; nothing when the line is not it.
std::optional<std::string> valueOf(const std::string& line, std::string_view key) {
    // The colon must follow the key, blanks aside, so "names: x" is not taken for "name". A key
    // with nothing after its colon gives an empty string, not nullopt, which is how "characters:"
    // is recognised.
    if (line.compare(0, key.size(), key) != 0) return std::nullopt;
    std::string rest = trim(std::string_view(line).substr(key.size()));
    if (rest.empty() || rest[0] != ':') return std::nullopt;
    return trim(std::string_view(rest).substr(1));
}

bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

// Two whole numbers split by `separator`, e.g. "3, 6" or "69 x 19".
bool readPair(const std::string& text, char separator, int& first, int& second) {
    char sep = 0, extra = 0;
    // The fourth field only catches leftovers: "3, 6 x" reads four items instead of three and is
    // refused.
    return std::sscanf(text.c_str(), "%d %c %d %c", &first, &sep, &second, &extra) == 3 && sep == separator;
}

// A line that ends a grid row's text, without the trailing blanks and CR.
std::string rowText(std::string_view line) {
    std::size_t e = line.size();
    while (e > 0 && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
    return std::string(line.substr(0, e));
}

// Reads one source in a single run. The text is kept as a view, so the caller's buffer must
// outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    ImageSource run() {
        for (std::string_view line : sourceLines(text_)) {
            ++lineNo_;
            take(line);
        }
        return finish();
    }

private:
    enum class Grid { None, Characters, Colours };

    // Without a line an error names the one being read. finish passes a stored line where it can,
    // since by then lineNo_ stands at the end of the file.
    [[noreturn]] void fail(const std::string& what, int line = 0) const {
        throw ImageSourceError(file_, line ? line : std::max(lineNo_, 1), what);  // an empty file: line 1
    }

    void take(std::string_view raw) {
        // An open grid gets the line untouched, so a '#' or leading blanks are not stripped from
        // it.
        if (grid_ != Grid::None) return takeRow(raw);
        // Outside the grids a '#' starts a comment.
        std::string line = withoutComment(raw);
        if (line.empty()) return;
        // A grid closes itself at its last row, so one bar line too many ends up here.
        if (line[0] == '|') fail("more rows than the height of " + std::to_string(image_.height));
        if (auto v = valueOf(line, "name")) {
            if (!isIdentifier(*v)) fail("the name \"" + *v + "\" is not a C++ identifier");
            image_.name = *v;
            image_.nameLine = lineNo_;
        } else if (auto v = valueOf(line, "position")) {
            if (!readPair(*v, ',', image_.row, image_.column) || image_.row < 1 || image_.row > kScreenRows ||
                image_.column < 1 || image_.column > kScreenColumns)
                fail("position must be ROW, COLUMN within 25 rows and 80 columns");
            havePosition_ = true;
        } else if (auto v = valueOf(line, "size")) {
            if (!readPair(*v, 'x', image_.width, image_.height) || image_.width < 1 || image_.width > kScreenColumns ||
                image_.height < 1 || image_.height > kScreenRows)
                fail("size must be WIDTH x HEIGHT within 80 columns and 25 rows");
            // Serves as the sign that a size was given and as the line to name if the image does
            // not fit.
            sizeLine_ = lineNo_;
        } else if (line.compare(0, 7, "colour ") == 0) {
            // The blank after "colour" keeps this branch from catching "colours:".
            takeLegend(line.substr(7));
        } else if (auto v = valueOf(line, "characters")) {
            startGrid(Grid::Characters, !image_.characters.empty() || charactersStarted_);
            if (!v->empty()) fail("the character rows start on the line after \"characters:\"");
            charactersStarted_ = true;
        } else if (auto v = valueOf(line, "colours")) {
            startGrid(Grid::Colours, coloursStarted_);
            coloursStarted_ = true;
            if (!v->empty()) {
                // One letter for every cell.
                if (v->size() != 1) fail("\"colours:\" takes one legend letter or rows on the following lines");
                // Closes the grid startGrid has just opened, as no rows follow. The letter is only
                // looked up in finish, so its legend line may come later.
                grid_ = Grid::None;
                uniformColour_ = (*v)[0];
                uniformLine_ = lineNo_;
            }
        } else {
            fail("unknown line \"" + line + "\"");
        }
    }

    void startGrid(Grid grid, bool again) {
        if (again) fail(grid == Grid::Characters ? "the characters are given twice" : "the colours are given twice");
        // takeRow checks each row against the width and counts up to the height, so both must be
        // known first.
        if (!sizeLine_) fail("the size must come before the rows");
        grid_ = grid;
        rowsSeen_ = 0;
    }

    void takeLegend(const std::string& entry) {
        char letter = 0, eq = 0;
        int fg = 0, bg = 0, used = 0;
        char on[3] = {};
        // %n does not add to the count, so a full match is 5; used then marks where the match
        // stopped, and anything but blanks after it is refused. %2s fits on with its end zero.
        if (std::sscanf(entry.c_str(), " %c %c %d %2s %d %n", &letter, &eq, &fg, on, &bg, &used) != 5 || eq != '=' ||
            std::string(on) != "on" || entry.find_first_not_of(' ', used) != std::string::npos)
            fail("a colour is written LETTER = FOREGROUND on BACKGROUND");
        if (letter == '|') fail(std::string("'") + letter + "' cannot be a colour letter");
        // These ranges let the parts share one byte without overlapping: 20 on 1 becomes 128 + 16
        // + 4 = 148.
        if (fg < 0 || fg > 31 || bg < 0 || bg > 7)
            fail("foreground must be 0 to 31 (16 and above blinking) and background 0 to 7");
        if (legend_.count(letter)) fail(std::string("colour letter '") + letter + "' is given twice");
        // A blinking foreground sets the attribute's top bit.
        legend_[letter] = static_cast<char>((fg >= 16 ? 128 : 0) + bg * 16 + fg % 16);
    }

    void takeRow(std::string_view raw) {
        std::string line = rowText(raw);
        const char* what = grid_ == Grid::Characters ? "character" : "colour";
        if (line.size() < 2 || line.front() != '|' || line.back() != '|')
            fail("expected " + std::to_string(image_.height) + " " + what + " rows between bars, found " +
                 std::to_string(rowsSeen_));
        std::string_view inner = std::string_view(line).substr(1, line.size() - 2);
        std::string bytes;
        try {
            // Converted before it is measured, so the width counts screen characters and not UTF-8
            // bytes.
            bytes = cp437::fromUtf8(inner);
        } catch (const cp437::ConversionError& e) {
            fail(std::string(e.what()) + " (column " + std::to_string(e.column) + ")");
        }
        if (bytes.size() != static_cast<std::size_t>(image_.width))
            fail("a " + std::string(what) + " row must be " + std::to_string(image_.width) + " wide, this is " +
                 std::to_string(bytes.size()));
        if (grid_ == Grid::Characters) {
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == '\f') fail("control character in column " + std::to_string(i + 1));
            image_.characters += bytes;
        } else {
            // Kept with its line number because letters are resolved in finish, where an unknown
            // one must still be reported at its own row.
            colourRows_.push_back({bytes, lineNo_});
        }
        if (++rowsSeen_ == image_.height) grid_ = Grid::None;
    }

    char attributeOf(char letter, int line, std::size_t column) const {
        auto it = legend_.find(letter);
        if (it == legend_.end())
            fail(std::string("unknown colour letter '") + letter + "' in column " + std::to_string(column), line);
        return it->second;
    }

    ImageSource finish() {
        if (grid_ != Grid::None)
            fail("the file ends after " + std::to_string(rowsSeen_) + " of " + std::to_string(image_.height) + " rows");
        if (image_.name.empty()) fail("no \"name:\" given");
        if (!havePosition_) fail("no \"position:\" given");
        if (!sizeLine_) fail("no \"size:\" given");
        if (!charactersStarted_) fail("no \"characters:\" given");
        if (!coloursStarted_) fail("no \"colours:\" given");
        // Positions count from 1, hence the - 1: 19 rows from row 7 end on row 25 and fit, from
        // row 8 they end on 26 and do not.
        if (image_.row + image_.height - 1 > kScreenRows || image_.column + image_.width - 1 > kScreenColumns)
            fail("the image does not fit the screen at its position", sizeLine_);
        // Zero means the colours came as rows; otherwise one attribute is repeated for every
        // character.
        if (uniformColour_) {
            image_.attributes.assign(image_.characters.size(), attributeOf(uniformColour_, uniformLine_, 1));
        } else {
            for (const auto& [letters, line] : colourRows_)
                for (std::size_t i = 0; i < letters.size(); ++i)
                    image_.attributes.push_back(attributeOf(letters[i], line, i + 1));
        }
        return image_;
    }

    struct ColourRow {
        std::string letters;
        int line;
    };

    std::string_view text_;
    std::string file_;
    int lineNo_ = 0;
    ImageSource image_;
    bool havePosition_ = false, charactersStarted_ = false, coloursStarted_ = false;
    int sizeLine_ = 0;
    Grid grid_ = Grid::None;
    int rowsSeen_ = 0;
    std::map<char, char> legend_;
    std::vector<ColourRow> colourRows_;
    char uniformColour_ = 0;
    int uniformLine_ = 0;
};

// The length of the run of equal bytes starting at `i`.
std::size_t runAt(std::string_view bytes, std::size_t i) {
    // For an index within the bytes the result is at least 1, which keeps the packing loops moving
    // forward.
    std::size_t j = i;
    while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
    return j - i;
}

// Method byte, little-endian packed length, data.
std::string stream(uint8_t method, const std::string& data) {
    if (data.size() > kLongestStream) throw std::invalid_argument("a packed stream is longer than 65535 bytes");
    // The length counts the data without these three bytes: 300 is written as 44, 1.
    std::string out{static_cast<char>(method), static_cast<char>(data.size() & 0xFF),
                    static_cast<char>(data.size() >> 8)};
    return out + data;
}

}  // namespace

ImageSource parseImageSource(std::string_view text, const std::string& file) {
    ImageSource image = Parser(text, file).run();
    image.file = file;
    return image;
}

std::string packEscapedRuns(std::string_view bytes) {
    // The escape word is part of the counted data, so even empty input packs to a length of 2.
    std::string data{static_cast<char>(kEscapeByte), 0};  // the escape word
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t left = runAt(bytes, i);
        char value = bytes[i];
        i += left;
        // A zero byte is the escape itself, so it always travels as a run.
        bool escapeAll = static_cast<uint8_t>(value) == kEscapeByte;
        // Five A and one B become 0, 5, A, B. Runs over kLongestRun are split, and a lone zero
        // still takes three bytes, 0, 1, 0, or it would read as the start of a run.
        while (left >= kShortestEscapedRun || (escapeAll && left > 0)) {
            std::size_t n = std::min(left, kLongestRun);
            data += {static_cast<char>(kEscapeByte), static_cast<char>(n), value};
            left -= n;
        }
        // What is left is shorter than four and goes out plainly; for zeros nothing is left.
        data.append(left, value);
    }
    return stream(Method::EscapedRuns, data);
}

std::string packAttributes(std::string_view bytes) {
    // A value at or above the flag would look like the start of a run, so a single one sends the
    // whole stream to the other method. The method byte tells the reader which was used.
    for (char b : bytes)
        if (static_cast<uint8_t>(b) >= kRunFlag) return packEscapedRuns(bytes);
    std::string data;
    for (std::size_t i = 0; i < bytes.size();) {
        auto value = static_cast<uint8_t>(bytes[i]);
        std::size_t left = runAt(bytes, i);
        i += left;
        // 7, 7, 7, 2 becomes 7 + kRunFlag, 3, 2. A single byte left over from a split run is
        // written without the flag.
        while (left >= kShortestFlaggedRun) {
            std::size_t n = std::min(left, kLongestRun);
            data += {static_cast<char>(value + kRunFlag), static_cast<char>(n)};
            left -= n;
        }
        if (left) data += static_cast<char>(value);
    }
    return stream(Method::FlaggedRuns, data);
}

std::string packImage(const ImageSource& image) {
    // The parser's limits of 25 rows and 80 columns keep each of these within one byte; an image
    // built elsewhere must keep to them too.
    std::string out{static_cast<char>(image.row), static_cast<char>(image.column), static_cast<char>(image.width),
                    static_cast<char>(image.height), 0};  // palette flag 0: no palette
    return out + packEscapedRuns(image.characters) + packAttributes(image.attributes);
}
