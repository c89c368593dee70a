// The encoding test and the Windows-1252 code page.
#include "windows_1252.h"

#include <cstdint>
#include <cstring>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1, its bytes their code points.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool continues(unsigned char c) { return (c & 0xc0) == 0x80; }

// The bytes of the character that starts with `lead`, 0 for no such start.
std::size_t lengthOf(unsigned char lead) {
    return lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
}

}  // namespace

bool startsUtf8(std::string_view text) {
    if (text.empty() || lengthOf(static_cast<unsigned char>(text[0])) <= text.size()) return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!continues(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool isUtf8(std::string_view text) { return validUtf8Length(text) == text.size(); }

std::size_t validUtf8Length(std::string_view text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = begin;
    const auto* end = p + text.size();
    while (p < end) {
        // Eight ASCII bytes at a time: most of a class list.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // The shortest form only, no surrogates, nothing past U+10FFFF.
        const std::size_t length = lengthOf(c);
        const auto here = static_cast<std::size_t>(p - begin);
        if (length == 0 || static_cast<std::size_t>(end - p) < length) return here;
        for (std::size_t i = 1; i < length; ++i)
            if (!continues(p[i])) return here;
        if ((c == 0xe0 && p[1] < 0xa0) || (c == 0xed && p[1] > 0x9f) || (c == 0xf0 && p[1] < 0x90) ||
            (c == 0xf4 && p[1] > 0x8f))
            return here;
        p += length;
    }
    return text.size();
}

std::string utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        const char16_t code = c >= 0x80 && c < 0xa0 ? kHighControls[c - 0x80] : c;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return out;
}

std::optional<std::string> windows1252FromUtf8(std::string_view utf8) {
    if (!isUtf8(utf8)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lengthOf(lead);
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        i += length;
        if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) {
            out += static_cast<char>(c);
            continue;
        }
        std::size_t high = 0;
        while (high < 32 && kHighControls[high] != c) ++high;
        if (high == 32) return std::nullopt;
        out += static_cast<char>(0x80 + high);
    }
    return out;
}
