// Reading the forms of a typed result.
#include "class_results.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "csv_reader.h"
#include "numbers.h"

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Digits with at most one decimal point (or comma, as a spreadsheet writes
// it where the decimal mark is one), read from `text` at `pos`; the text of
// the number with a point, or nothing when no digit stands there.
std::optional<std::string> number(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t point = std::string_view::npos;
    bool digits = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9')
            digits = true;
        else if ((c == '.' || c == ',') && point == std::string_view::npos)
            point = pos - start;
        else
            break;
    }
    if (!digits) return std::nullopt;
    std::string out(text.substr(start, pos - start));
    if (point != std::string_view::npos) out[point] = '.';
    return out;
}

void skipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// Whether one of the words stands at `pos`; moves past it.
bool takes(std::string_view text, std::size_t& pos, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (text.substr(pos).starts_with(word)) {
            pos += word.size();
            return true;
        }
    return false;
}

// A whole text that is one number.
std::optional<std::string> wholeNumber(std::string_view text) {
    std::size_t pos = 0;
    std::optional<std::string> n = number(text, pos);
    if (!n || pos != text.size()) return std::nullopt;
    return n;
}

// The two parts as the screen's field holds them ("5'10", "1:05"); the first
// part is one digit there.
EntryRead twoParts(double first, const std::string& second, char separator, std::string& entry) {
    // Compared before any conversion: a long run of digits is no int.
    if (first > 9) return EntryRead::OutOfRange;
    if (first != std::floor(first)) return EntryRead::NotAResult;
    entry = std::to_string(static_cast<int>(first)) + separator + second;
    return EntryRead::Entry;
}

// A count of the smaller unit alone (70 inches, 65 seconds) as the two parts.
EntryRead fromSmallerUnit(const std::string& count, int per, char separator, std::string& entry) {
    const double value = readLeadingNumber(count);
    if (value / per >= 10) return EntryRead::OutOfRange;
    const int first = static_cast<int>(value / per);
    const double rest = value - first * per;
    // Six places, as the field would be typed, without the zeros after them.
    char digits[32];
    std::string second(digits, std::to_chars(digits, digits + sizeof digits, rest, std::chars_format::fixed, 6).ptr);
    second.erase(second.find_last_not_of('0') + 1);
    if (second.ends_with('.')) second.pop_back();
    return twoParts(first, second, separator, entry);
}

EntryRead longJump(const std::string& text, std::string& entry) {
    const std::initializer_list<std::string_view> kFeet = {"'", "\u2019", "\u2032", "ft", "feet", "-"};
    const std::initializer_list<std::string_view> kInches = {"\"", "\u201d", "\u2033", "inches", "inch", "in"};
    std::size_t pos = 0;
    std::optional<std::string> first = number(text, pos);
    if (!first) return EntryRead::NotAResult;
    skipBlanks(text, pos);
    if (takes(text, pos, kInches)) {
        if (pos != text.size()) return EntryRead::NotAResult;
        return fromSmallerUnit(*first, kInchesPerFoot, '\'', entry);
    }
    const bool feetMark = takes(text, pos, kFeet);
    skipBlanks(text, pos);
    std::optional<std::string> second = number(text, pos);
    if (!feetMark && !second) {
        // A lone digit is feet, as the screen takes it.
        if (pos != text.size() || first->size() != 1) return EntryRead::NotAResult;
        second = "0";
    }
    skipBlanks(text, pos);
    if (second) takes(text, pos, kInches);
    if (pos != text.size()) return EntryRead::NotAResult;
    return twoParts(readLeadingNumber(*first), second.value_or("0"), '\'', entry);
}

// Seconds, from a number under 1 that is the time of day a spreadsheet keeps
// for a time, as a fraction of the day: a typed 1:05 taken for 1 hour 5
// minutes (0.04513...) is 65 seconds, as its "01:05:00 AM" is; a time under
// 3 minutes (0:01:05, 0.000752...) is the time it is.
std::optional<std::string> dayFractionSeconds(double day) {
    if (!(day > 0 && day < 1)) return std::nullopt;
    const double typed = day * 24 * 60, real = day * 24 * 60 * 60;
    if (std::fabs(typed - std::round(typed)) < 1e-6) return std::to_string(static_cast<long>(std::round(typed)));
    if (real < 3 * 60 && std::fabs(real * 10 - std::round(real * 10)) < 1e-4) {
        std::string out = std::to_string(std::round(real * 10) / 10);
        return out.substr(0, out.find('.') + 2);
    }
    return std::nullopt;
}

// What minutes.seconds ("1.10", "1.1" as a spreadsheet shortens it, "1.055")
// would be as m:ss; empty when the digits after the point are no seconds.
std::string minutesSecondsOf(const std::string& number) {
    const std::size_t point = number.find('.');
    const std::string minutes = point == 0 ? "0" : number.substr(0, point);
    std::string seconds = number.substr(point + 1);
    if (seconds.size() < 2) seconds.resize(2, '0');
    if (seconds[0] > '5') return "";
    if (seconds.size() > 2) seconds.insert(2, ".");
    return minutes + ":" + seconds;
}

EntryRead shuttleRun(std::string_view cell, std::string& entry) {
    std::optional<std::string> typed = typedMinutesSeconds(cell);
    const std::string text = typed ? *typed : lowered(cell);
    std::size_t pos = 0;
    std::optional<std::string> first = number(text, pos);
    if (!first) return EntryRead::NotAResult;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        std::optional<std::string> second = number(text, pos);  // "1:" is 1:00, as on the screen
        if (pos != text.size() || first->find('.') != std::string::npos) return EntryRead::NotAResult;
        return twoParts(readLeadingNumber(*first), second.value_or("0"), ':', entry);
    }
    skipBlanks(text, pos);
    const bool seconds = takes(text, pos, {"seconds", "secs", "sec", "s"});
    if (pos != text.size()) return EntryRead::NotAResult;
    if (!seconds && first->find('.') != std::string::npos) {
        const double value = readLeadingNumber(*first);
        if (std::optional<std::string> day = dayFractionSeconds(value))
            return fromSmallerUnit(*day, kSecondsPerMinute, ':', entry);
        if (value < 10) {
            entry = minutesSecondsOf(*first);
            return EntryRead::MinutesWithPoint;
        }
    }
    // A lone digit is minutes on the screen (1 is 1:00) and no one runs the
    // 300 yards in 9 seconds: say what to write rather than guess.
    if (!seconds && first->size() == 1) {
        entry = *first + ":00";
        return EntryRead::MinutesWithPoint;
    }
    return fromSmallerUnit(*first, kSecondsPerMinute, ':', entry);
}

}  // namespace

int genderOf(std::string_view text) {
    const std::string word = lowered(text);
    if (word == "girl" || word == "g" || word == "f" || word == "1") return kGirl;
    if (word == "boy" || word == "b" || word == "m" || word == "2") return kBoy;
    return 0;
}

std::optional<int> ageOf(std::string_view text) {
    const std::string word = lowered(text);
    if (word == "coll") return kCollegeAge;
    if (word == "meet") return kMeetAge;
    std::optional<std::string> n = wholeNumber(word);
    if (!n) return std::nullopt;
    return pupilAge(readLeadingNumber(*n));
}

EntryRead readEntry(ScoredEvent event, std::string_view text, std::string& entry) {
    if (event == ScoredEvent::LongJump) return longJump(lowered(text), entry);
    if (event == ScoredEvent::ShuttleRun) return shuttleRun(text, entry);
    std::optional<std::string> n = wholeNumber(text);
    if (!n) return EntryRead::NotAResult;
    entry = *n;
    return EntryRead::Entry;
}
