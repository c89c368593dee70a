// Run-time conversions between UTF-8 and code page 437 bytes.
#include "cp437.h"

namespace cp437 {

// Converts text both ways between UTF-8 and code page 437, one character at a time. Incoming text
// goes through the header's decoder and table lookup, and the first character that fails ends the
// conversion with an exception; outgoing bytes index the glyph table and are encoded again. A form
// feed does not come back as itself: it enters as byte 12, which is shown as ♀.
std::string fromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0, column = 0;
    while (pos < utf8.size()) {
        // Counts characters, not bytes, and before decoding, so a bad first character reports
        // column 1.
        ++column;
        char32_t c = decodeUtf8(utf8, pos);
        if (c == 0xFFFFFFFF) throw ConversionError("malformed UTF-8", column);
        auto b = fromUnicode(c);
        if (!b) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw ConversionError(std::string("character ") + code + " is not in code page 437", column);
        }
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The three bytes carry 4, 6 and 6 bits: ═ (U+2550) becomes E2 95 90.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string glyphUtf8(uint8_t byte) {
    std::string out;
    appendUtf8(out, kGlyphs[byte]);
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) out += glyphUtf8(static_cast<uint8_t>(ch));
    return out;
}

}  // namespace cp437
