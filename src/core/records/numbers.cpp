// Leading-number reading and round-half-to-even.
#include "numbers.h"

#include <charconv>
#include <cmath>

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
    std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    return negative ? -value : value;
}

long roundHalfEven(double value) {
    double below = std::floor(value);
    double fraction = value - below;
    long whole = static_cast<long>(below);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}
