// Code page 437: the one table from its 256 byte values to Unicode, and the
// converters between UTF-8 source text and the program's byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cp437 {

// Every byte is a glyph: 0x01-0x1F and 0x7F show as symbols, never as
// control codes. 0x00 shows as a blank.
// Sixteen glyphs a row, as the code page is laid out.
// clang-format off
inline constexpr char32_t kGlyphs[256] = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades, single and double box drawing
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// The byte that shows `c`, if code page 437 has it. The form feed maps to
// itself so that document sources can carry it; other control characters
// have no byte here.
constexpr std::optional<uint8_t> fromUnicode(char32_t c) {
    if (c == U'\f') return uint8_t{12};
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    for (int b = 1; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        if (kGlyphs[b] == c) return static_cast<uint8_t>(b);
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; returns 0xFFFFFFFF on a
// malformed sequence.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    constexpr char32_t bad = 0xFFFFFFFF;
    auto b0 = static_cast<unsigned char>(s[pos++]);
    if (b0 < 0x80) return b0;
    int extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0) return bad;
    char32_t c = b0 & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return bad;
        auto b = static_cast<unsigned char>(s[pos]);
        if ((b & 0xC0) != 0x80) return bad;
        c = (c << 6) | (b & 0x3F);
        ++pos;
    }
    return c;
}

// A text converted from UTF-8 at compile time; a character outside code page
// 437 makes the program fail to compile.
template <std::size_t N>
struct Text {
    char bytes[N] = {};
    std::size_t length = 0;
    consteval explicit Text(const char (&utf8)[N]) {
        std::string_view s(utf8, N - 1);
        std::size_t pos = 0;
        while (pos < s.size()) {
            char32_t c = decodeUtf8(s, pos);
            auto b = fromUnicode(c);
            if (!b) throw "character outside code page 437";
            bytes[length++] = static_cast<char>(*b);
        }
    }
    constexpr operator std::string_view() const { return {bytes, length}; }
    std::string str() const { return std::string(bytes, length); }
};

}  // namespace cp437

// cp("╔══╗") is the code page 437 byte string of a UTF-8 literal, checked at
// compile time.
template <std::size_t N>
consteval cp437::Text<N> cp(const char (&utf8)[N]) {
    return cp437::Text<N>(utf8);
}

namespace cp437 {

struct ConversionError : std::runtime_error {
    std::size_t column;  // 1-based character position of the offending character
    ConversionError(const std::string& what, std::size_t column) : std::runtime_error(what), column(column) {}
};

// UTF-8 to code page 437 at run time (build tools, tests); throws
// ConversionError for malformed UTF-8 or a character the code page lacks.
std::string fromUtf8(std::string_view utf8);

// Code page 437 bytes to UTF-8, every byte as its glyph.
std::string toUtf8(std::string_view bytes);

// One glyph as UTF-8.
std::string glyphUtf8(uint8_t byte);
// Appends the UTF-8 bytes of `c` to `out`.
void appendUtf8(std::string& out, char32_t c);

}  // namespace cp437
