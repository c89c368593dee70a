// Writing the parts of the data tail in its byte layout.
#include "tail_layout.h"

#include <limits>
#include <optional>

#include "image_end.h"

namespace {

// Turns settings, score cells and document lines into the bytes of the data tail and back. Numbers
// go through one pair of word helpers, so writing and reading agree on byte order. The text
// section is found by walking its lines, since their lengths vary, and locateDataTail uses that
// same walk to check that a file ends with a whole tail.
void appendWord(std::string& out, int16_t word) {
    // Unsigned, so that shifting a negative word brings in no copies of its sign bit; 0x5903 goes
    // out as 03, then 59.
    auto v = static_cast<uint16_t>(word);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

int16_t wordAt(std::string_view bytes, std::size_t at) {
    // Without unsigned char a byte of 0x80 or more could turn negative and spoil the high half.
    // at() throws std::out_of_range when the bytes run short.
    auto lo = static_cast<unsigned char>(bytes.at(at));
    auto hi = static_cast<unsigned char>(bytes.at(at + 1));
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

}  // namespace

std::string settingsBytes(const Settings& s) {
    std::string out;
    const SettingsWords w = storedWords(s);
    for (int16_t word : {w.modifiedTables, w.glittering, w.linePrinter, w.awardMusic}) appendWord(out, word);
    return out;
}

std::string tableBlockBytes(const ScoreTables& tables) {
    std::string out;
    out.reserve(kTableBlockBytes);
    for (int16_t cell : tableBlock(tables)) appendWord(out, cell);
    return out;
}

Settings settingsFromBytes(std::string_view bytes) {
    return settingsOf({wordAt(bytes, 0), wordAt(bytes, 2), wordAt(bytes, 4), wordAt(bytes, 6)});
}

std::vector<int16_t> tableBlockFromBytes(std::string_view bytes) {
    std::vector<int16_t> block(kTableCells);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = wordAt(bytes, 2 * i);
    return block;
}

std::vector<std::string> documentLines(const DocumentTexts& texts) {
    std::vector<std::string> lines;
    lines.reserve(kDocumentLines);
    // Each entry is a pointer to a member of DocumentTexts, so the order of kStoredDocuments alone
    // decides the order of the lines.
    for (auto document : kStoredDocuments)
        lines.insert(lines.end(), (texts.*document).begin(), (texts.*document).end());
    return lines;
}

std::string textSectionBytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += kLineEnd;
    }
    out += kLineEnd;
    return out;
}

std::string dataTailBytes(const Settings& settings, const ScoreTables& tables, const std::vector<std::string>& lines) {
    // The first two parts have a fixed size, which is why the text can be found at
    // kTextSectionOffset.
    return settingsBytes(settings) + tableBlockBytes(tables) + textSectionBytes(lines);
}

std::size_t forEachDocumentLine(std::string_view text, const std::function<void(std::string_view)>& line) {
    std::size_t pos = 0;
    for (int i = 0; i < kDocumentLines; ++i) {
        std::size_t end = text.find(kLineEnd, pos);
        // The length is tested without the line end: 79 bytes pass, 80 do not. Lines before a bad
        // one have already been handed to `line` when this throws.
        if (end == std::string_view::npos || end - pos > kLongestLine) throw Failure(ErrorCode::InputPastEnd);
        line(text.substr(pos, end - pos));
        pos = end + kLineEnd.size();
    }
    return pos;
}

uint32_t locateDataTail(std::string_view file) {
    const std::optional<uint64_t> start = loadImageEnd(file);
    // The limit on the start keeps the narrowing cast at the return lossless.
    if (!start || *start > std::numeric_limits<uint32_t>::max() || file.size() - *start < kTextSectionOffset)
        throw Failure(ErrorCode::InputPastEnd);
    std::string_view text = file.substr(*start + kTextSectionOffset);
    // The callback does nothing here; the walk serves to check the lines and to give the length of
    // the text.
    std::string_view rest = text.substr(forEachDocumentLine(text, [](std::string_view) {}));
    // Only the spare empty line may follow the last one.
    if (!rest.empty() && rest != kLineEnd) throw Failure(ErrorCode::InputPastEnd);
    return static_cast<uint32_t>(*start);
}

std::string damagedTailReason(const std::string& path) {
    return "the data tail of " + path + " is cut short or damaged; rebuild or reinstall it";
}
