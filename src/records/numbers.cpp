// Leading-number reading and round-half-to-even.
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

static bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

double readLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The digits, a point and more digits; nothing more (no exponent).
    std::size_t start = i;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) anyDigit = true;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) anyDigit = true;
    if (!anyDigit) return 0;
    double value = 0;
    // Parsed without the locale, so the point is always ".".
    std::from_chars_result read =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    // Too large for a double, with a whole part of hundreds of digits: larger
    // than any limit. Too small a fraction stays 0.
    if (read.ec == std::errc::result_out_of_range) {
        auto whole = text.substr(start, std::min(text.find('.', start), i) - start);
        if (whole.find_first_not_of('0') != std::string_view::npos) value = HUGE_VAL;
    }
    return negative ? -value : value;
}

long roundHalfEven(double value) {
    // Beyond the range of long the nearest end of it; nothing for not a number.
    if (std::isnan(value)) return 0;
    if (value >= 0x1p63) return std::numeric_limits<long>::max();
    if (value < -0x1p63) return std::numeric_limits<long>::min();
    double below = std::floor(value);
    double fraction = value - below;
    long whole = static_cast<long>(below);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}
