// Reading the forms of a typed result.
#include "class_results.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "csv_reader.h"
#include "numbers.h"
#include "published_rows.h"
#include "table_shape.h"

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

// Whether a number's digits after its point are few enough to be typed
// minutes.seconds (1.10, 1.055) rather than a value a spreadsheet worked out.
bool shortFraction(const std::string& number) {
    const std::size_t point = number.find('.');
    return point == std::string::npos || number.size() - point - 1 <= 3;
}

// A two-part result as a whole in its smaller unit (inches, seconds): tested
// against the table's range as a whole, then rounded to the whole unit the
// table holds, so that 0:59.5 is 1:00 and 5'11.6 is 6'0, as both lie
// inside the table.
EntryRead wholeMeasurement(double value, TableId table, std::string& entry) {
    const TableShape& shape = tableShape(table);
    if (!(value >= shape.low && value <= shape.high)) return EntryRead::OutOfRange;
    if (table == TableId::ShuttleRun && value < fastestShuttleRunSeconds()) return EntryRead::TooFast;
    const long whole = roundHalfEven(value);
    const int per = shape.unitsPerMajor();
    const long second = whole % per;
    entry = std::to_string(whole / per) + (table == TableId::ShuttleRun ? ":" : "'") +
            (table == TableId::ShuttleRun && second < 10 ? "0" : "") + std::to_string(second);
    return EntryRead::Entry;
}

// The two parts as typed (5'10, 1:05.5): the first a whole number, the
// second less than one of the first.
EntryRead twoParts(const std::string& first, const std::string& second, TableId table, std::string& entry) {
    const double major = readLeadingNumber(first), minor = readLeadingNumber(second);
    const int per = tableShape(table).unitsPerMajor();
    // Compared before any conversion: a long run of digits is no int.
    if (major > 9) return EntryRead::OutOfRange;
    if (major != std::floor(major)) return EntryRead::NotAResult;
    if (minor >= per) return EntryRead::OutOfRange;
    return wholeMeasurement(major * per + minor, table, entry);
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
        return wholeMeasurement(readLeadingNumber(*first), TableId::LongJump, entry);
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
    return twoParts(*first, second.value_or("0"), TableId::LongJump, entry);
}

// The seconds of a time a spreadsheet keeps as a time of day, from its
// seconds since midnight: the time it is when it lies within the table
// (00:02:00 is 2:00, 00:01:05 is 1:05), otherwise a typed m:ss that the
// spreadsheet took for h:mm (01:05:00 is 1:05, 00:50:00 is 0:50); nothing
// when it is neither.
std::optional<double> spreadsheetTime(double seconds) {
    // A day fraction carries fifteen digits: the time it was, to the millisecond.
    const double millis = std::round(seconds * 1000);
    if (std::fabs(seconds * 1000 - millis) < 1e-3) seconds = millis / 1000;
    if (seconds >= 0 && seconds <= tableShape(TableId::ShuttleRun).high) return seconds;
    const double minutes = seconds / 60;
    if (std::fabs(minutes - std::round(minutes)) > 1e-6) return std::nullopt;
    const long typed = std::lround(minutes);
    return static_cast<double>(typed / 60 * kSecondsPerMinute + typed % 60);
}

// A time of day as a spreadsheet writes it, h:mm:ss with hundredths or not
// and AM or PM or not ("00:01:05", "01:05:00 AM", "0:00:59.50"), as seconds
// since midnight; nothing for any other text.
std::optional<double> clockSeconds(std::string_view text) {
    std::size_t pos = 0;
    auto digits = [&](std::size_t least, std::size_t most) -> std::optional<int> {
        int value = 0;
        std::size_t n = 0;
        for (; pos < text.size() && n < most && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++n)
            value = value * 10 + (text[pos] - '0');
        if (n < least) return std::nullopt;
        return value;
    };
    std::optional<int> hours = digits(1, 3);
    if (!hours || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    std::optional<int> minutes = digits(2, 2);
    if (!minutes || *minutes > 59 || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    std::optional<int> seconds = digits(2, 2);
    if (!seconds || *seconds > 59) return std::nullopt;
    double fraction = 0;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        const std::size_t from = ++pos;
        if (!digits(1, 9)) return std::nullopt;
        fraction = readLeadingNumber("0." + std::string(text.substr(from, pos - from)));
    }
    std::string_view rest = text.substr(pos);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest == "am" || rest == "pm") {
        if (*hours < 1 || *hours > 12) return std::nullopt;
        *hours = *hours % 12 + (rest == "pm" ? 12 : 0);
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    return (*hours * 60.0 + *minutes) * 60 + *seconds + fraction;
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

// A time under 10 written with a point (1.10) or as a lone digit (1): the
// m:ss it would be where that is a time in the table, to be written so;
// otherwise the seconds it says, which no one runs the 300 yards in.
EntryRead minutesWithPoint(const std::string& number, std::string& entry) {
    const std::string asMinutes = number.find('.') == std::string::npos ? number + ":00" : minutesSecondsOf(number);
    if (asMinutes.empty() || !shortFraction(number)) return EntryRead::MinutesWithPoint;
    std::string inTable;
    const std::size_t colon = asMinutes.find(':');
    if (twoParts(asMinutes.substr(0, colon), asMinutes.substr(colon + 1), TableId::ShuttleRun, inTable) !=
        EntryRead::Entry)
        return wholeMeasurement(readLeadingNumber(number), TableId::ShuttleRun, entry);
    entry = asMinutes;
    return EntryRead::MinutesWithPoint;
}

EntryRead shuttleRun(std::string_view cell, bool inSeconds, std::string& entry) {
    const std::string text = lowered(cell);
    if (std::optional<double> clock = clockSeconds(text)) {
        std::optional<double> seconds = spreadsheetTime(*clock);
        if (!seconds) return EntryRead::OutOfRange;
        return wholeMeasurement(*seconds, TableId::ShuttleRun, entry);
    }
    std::size_t pos = 0;
    std::optional<std::string> first = number(text, pos);
    if (!first) return EntryRead::NotAResult;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        std::optional<std::string> second = number(text, pos);  // "1:" is 1:00, as on the screen
        if (pos != text.size() || first->find('.') != std::string::npos) return EntryRead::NotAResult;
        return twoParts(*first, second.value_or("0"), TableId::ShuttleRun, entry);
    }
    skipBlanks(text, pos);
    const bool seconds = takes(text, pos, {"seconds", "secs", "sec", "s"}) || inSeconds;
    if (pos != text.size()) return EntryRead::NotAResult;
    const double value = readLeadingNumber(*first);
    if (!seconds && first->find('.') != std::string::npos) {
        // A column formatted as numbers shows a time as its fraction of the day.
        if (value > 0 && value < 1 && !shortFraction(*first))
            if (std::optional<double> day = spreadsheetTime(value * 24 * 60 * 60))
                return wholeMeasurement(*day, TableId::ShuttleRun, entry);
        if (value < 10) return minutesWithPoint(*first, entry);
    }
    // A lone digit is minutes on the screen (1 is 1:00), a spreadsheet's
    // reader might take it for seconds: say what to write rather than guess.
    if (!seconds && first->size() == 1) return minutesWithPoint(*first, entry);
    return wholeMeasurement(value, TableId::ShuttleRun, entry);
}

}  // namespace

// Faster than any time listed for either gender is no 300-yard shuttle run
// (another distance, a slip).
int fastestShuttleRunSeconds() {
    static const int fastest = [] {
        int low = tableShape(TableId::ShuttleRun).high;
        for (int gender : {kGirl, kBoy})
            for (int m : publishedRows(TableId::ShuttleRun, gender)) low = std::min(low, m);
        return low;
    }();
    return fastest;
}

int genderOf(std::string_view text) {
    const std::string word = lowered(text);
    if (word == "girl" || word == "g" || word == "f" || word == "female" || word == "1") return kGirl;
    if (word == "boy" || word == "b" || word == "m" || word == "male" || word == "2") return kBoy;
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

EntryRead readEntry(ScoredEvent event, std::string_view text, std::string& entry, ResultUnit unit) {
    if (event == ScoredEvent::LongJump) {
        if (unit == ResultUnit::Inches)
            if (std::optional<std::string> inches = wholeNumber(text))
                return wholeMeasurement(readLeadingNumber(*inches), TableId::LongJump, entry);
        return longJump(lowered(text), entry);
    }
    if (event == ScoredEvent::ShuttleRun) return shuttleRun(text, unit == ResultUnit::Seconds, entry);
    std::optional<std::string> n = wholeNumber(text);
    if (!n) return EntryRead::NotAResult;
    entry = *n;
    return EntryRead::Entry;
}
