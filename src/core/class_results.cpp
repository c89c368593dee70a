// Reading the forms of a typed result.
#include "class_results.h"

#include <cctype>
#include <cmath>

#include "csv_reader.h"
#include "numbers.h"

namespace {

std::string lowered(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Digits with at most one decimal point (or comma, as a spreadsheet writes
// it where the decimal mark is one), read from `text` at `pos`; the text of
// the number with a point, or nothing when no digit stands there.
std::optional<std::string> number(std::string_view text, std::size_t& pos) {
    std::string out;
    bool digits = false, point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            digits = true;
            out += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            out += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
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
    std::string second = std::to_string(rest);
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
    takes(text, pos, {"seconds", "secs", "sec", "s"});
    if (pos != text.size()) return EntryRead::NotAResult;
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
