// Packed screen images: decoding the header, palette and the two run-length
// streams, and drawing the cells into the screen or an off-screen buffer.
// The decoder never trusts the bytes: a stream that is short, long or cut
// off fills what it can and leaves the other cells blank.
#include <algorithm>
#include <cstddef>

#include "ksmtools.h"

namespace {

using namespace packed_format;

// A bounded reader over the image bytes.
struct Reader {
    std::string_view bytes;
    std::size_t pos = 0;
    bool more() const { return pos < bytes.size(); }
    uint8_t next() { return static_cast<uint8_t>(bytes[pos++]); }
};

// Decoded bytes, capped at the image's cell count.
struct Output {
    std::vector<uint8_t>& out;
    std::size_t limit;
    bool full() const { return out.size() >= limit; }
    void put(uint8_t b, std::size_t n = 1) {
        n = std::min(n, limit - out.size());
        out.insert(out.end(), n, b);
    }
};

void decodeStored(Reader& in, Output& out) {
    while (in.more() && !out.full()) out.put(in.next());
}

void decodeFlaggedRuns(Reader& in, Output& out) {
    while (in.more() && !out.full()) {
        uint8_t b = in.next();
        if (b < kRunFlag) {
            out.put(b);
        } else {
            if (!in.more()) return;
            out.put(static_cast<uint8_t>(b - kRunFlag), in.next());
        }
    }
}

void decodeEscapedRuns(Reader& in, Output& out) {
    if (in.bytes.size() - in.pos < kEscapeWordBytes) return;
    uint8_t low = in.next(), high = in.next();
    bool twoByteEscape = high != 0;
    while (in.more() && !out.full()) {
        uint8_t b = in.next();
        bool escape = b == low;
        if (escape && twoByteEscape) {
            escape = in.more() && static_cast<uint8_t>(in.bytes[in.pos]) == high;
            if (escape) in.next();
        }
        if (!escape) {
            out.put(b);
            continue;
        }
        if (in.bytes.size() - in.pos < 2) return;
        uint8_t count = in.next();
        out.put(in.next(), count);
    }
}

// Decodes one stream starting at `pos` into at most `cells` bytes; `pos`
// moves past the stream's packed length (or to the end of the bytes).
std::vector<uint8_t> decodeStream(std::string_view bytes, std::size_t& pos, std::size_t cells) {
    std::vector<uint8_t> decoded;
    if (bytes.size() - pos < kStreamHeaderBytes) {
        pos = bytes.size();
        return decoded;
    }
    uint8_t method = static_cast<uint8_t>(bytes[pos]);
    std::size_t length = static_cast<uint8_t>(bytes[pos + 1]) | (static_cast<uint8_t>(bytes[pos + 2]) << 8);
    pos += kStreamHeaderBytes;
    length = std::min(length, bytes.size() - pos);
    Reader in{bytes.substr(pos, length)};
    pos += length;
    decoded.reserve(cells);
    Output out{decoded, cells};
    if (method == Method::Stored)
        decodeStored(in, out);
    else if (method == Method::FlaggedRuns)
        decodeFlaggedRuns(in, out);
    else
        decodeEscapedRuns(in, out);
    return decoded;
}

}  // namespace

DecodedImage decodePackedImage(PackedImage image) {
    DecodedImage result;
    if (image.size() < kHeaderBytes) return result;
    auto byte = [&](std::size_t i) { return static_cast<uint8_t>(image[i]); };
    result.row = byte(0);
    result.column = byte(1);
    result.width = byte(2);
    result.height = byte(3);
    std::size_t pos = kHeaderBytes;
    std::array<uint8_t, kPaletteEntries> palette{};
    bool hasPalette = byte(4) != 0;
    if (hasPalette) {
        for (std::size_t i = 0; i < kPaletteEntries && pos < image.size(); ++i) palette[i] = byte(pos++);
    }
    const std::size_t cells = static_cast<std::size_t>(result.width) * result.height;
    std::vector<uint8_t> characters = decodeStream(image, pos, cells);
    std::vector<uint8_t> attributes = decodeStream(image, pos, cells);
    result.cells.assign(cells, ScreenCell{});
    for (std::size_t i = 0; i < characters.size(); ++i) result.cells[i].ch = characters[i];
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        uint8_t a = attributes[i];
        if (hasPalette && a >= 1 && a <= kPaletteEntries) a = palette[a - 1];
        result.cells[i].attr = a;
    }
    return result;
}

void drawPackedImage(Toolkit& tk, PackedImage image, int row, int column) {
    DecodedImage decoded = decodePackedImage(image);
    if (row == 0) row = decoded.row;
    if (column == 0) column = decoded.column;
    for (int r = 0; r < decoded.height; ++r) {
        for (int c = 0; c < decoded.width; ++c) {
            int screenRow = row + r, screenColumn = column + c;
            // Callers place images so that they fit; a cell that would not is
            // dropped rather than written outside the matrix.
            if (screenRow < 1 || screenRow > kScreenRows || screenColumn < 1 || screenColumn > kScreenColumns) continue;
            const ScreenCell& cell = decoded.cells[static_cast<std::size_t>(r) * decoded.width + c];
            if (tk.imageTarget)
                tk.imageTarget->at(screenRow, screenColumn) = cell;
            else
                tk.console.putCell(screenRow, screenColumn, cell);
        }
    }
}

// The cells go straight into memory, so returning to the screen needs no
// display probe: there is no retrace to wait for.
void setImageTarget(Toolkit& tk, CellBuffer* target) { tk.imageTarget = target; }
