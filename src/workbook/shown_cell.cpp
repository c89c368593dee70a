// Showing a spreadsheet's numbers and times as it saves them.
#include "shown_cell.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns cell values into the text a CSV holds, and duration text into a number. The text form of
// shownNumber parses and hands over to the double form, which prints with %.15g and then rewrites
// an exponent as plain decimals; shownTime falls back on that double form for what it cannot show
// as a time. durationDays gives a fraction of a day, the unit that shownTime takes. No state is
// kept between calls.
std::string shownNumber(double value) {
    if (!std::isfinite(value)) return "";
    char text[400];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string out(text);
    const std::size_t e = out.find('e');
    if (e == std::string::npos) return out;
    // Fifteen significant digits written out in full.
    const int exponent = std::atoi(out.c_str() + e + 1);
    // At -300 the line below prints 314 decimals, which still fits in the 400 characters of text.
    if (exponent > 300 || exponent < -300) return out;
    std::snprintf(text, sizeof text, "%.*f", exponent < 0 ? 14 - exponent : 0, value);
    out = text;
    // 4.5e-5 is printed with 19 decimals and trimmed to 0.000045; 1e20 has no point and must keep
    // its zeros.
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

std::string shownNumber(std::string_view text) {
    if (text.find_first_of("eE") == std::string_view::npos) return std::string(text);
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Text that is not a number to its last character, such as "Name", goes back unchanged.
    if (end != copy.c_str() + copy.size()) return copy;
    return shownNumber(value);
}

std::string shownTime(double days) {
    if (!std::isfinite(days) || days < 0 || days > 1e6) return shownNumber(days);
    // To the millisecond: a day fraction's fifteen digits hold no more.
    const long long millis = std::llround(days * 24 * 60 * 60 * 1000);
    const long long seconds = millis / 1000, hours = seconds / 3600;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, seconds / 60 % 60, seconds % 60);
    std::string out(text);
    // 65.3 seconds leave 300, so ".300" is added and trimmed to ".3"; a remainder of 0 adds no
    // point at all.
    if (millis % 1000) {
        std::snprintf(text, sizeof text, ".%03lld", millis % 1000);
        out += text;
        out.erase(out.find_last_not_of('0') + 1);
    }
    return out;
}

std::optional<double> durationDays(std::string_view text) {
    std::size_t pos = 0;
    const bool negative = text.starts_with('-');
    if (negative) ++pos;
    if (pos >= text.size() || text[pos++] != 'P') return std::nullopt;
    double seconds = 0;
    bool time = false, any = false;
    while (pos < text.size()) {
        // Only after the T does M mean minutes; an M before it, a month, ends in nullopt, as does
        // a D after it.
        if (text[pos] == 'T') {
            time = true;
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.')) ++pos;
        if (pos == start || pos >= text.size() || pos - start > 20) return std::nullopt;
        const double n = std::strtod(std::string(text.substr(start, pos - start)).c_str(), nullptr);
        const char unit = text[pos++];
        if (unit == 'D' && !time)
            seconds += n * 86400;
        else if (unit == 'H' && time)
            seconds += n * 3600;
        else if (unit == 'M' && time)
            seconds += n * 60;
        else if (unit == 'S' && time)
            seconds += n;
        else
            return std::nullopt;
        any = true;
    }
    // "P" and "PT" name no amount, so they are not taken for a duration of zero.
    if (!any) return std::nullopt;
    return (negative ? -seconds : seconds) / 86400;
}
