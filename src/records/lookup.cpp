// Point lookup: range test on the value as read, then round half to even,
// then the cell.
#include "lookup.h"

#include "numbers.h"

namespace {

struct Range {
    double low, high;
    // Both ends count as inside. A value that is not a number fails both comparisons and is
    // refused.
    bool holds(double value) const { return value >= low && value <= high; }
};

// Asked only for the two-part measures: lookupPoints sends Count to onePart, so whatever is not
// feet and inches here is minutes and seconds.
char separatorOf(Measure measure) { return measure == Measure::FeetInches ? '\'' : ':'; }

// The first part is the first character alone; the second is what follows
// the separator, 0 when the text is short or nothing follows it. Each part
// is tested against the shape's range of that part.
std::optional<Points> twoParts(std::string_view text, const TableShape& shape) {
    const int per = shape.unitsPerMajor();
    const Range firstRange{double(shape.low / per), double(shape.high / per)}, secondRange{0, double(per - 1)};
    double first = readLeadingNumber(text.substr(0, 1));
    double second = 0;
    std::size_t at = text.find(separatorOf(shape.measure));
    // Two characters such as "5'" have nothing after the separator, so the second part stays 0.
    // "5'10" gives 5 and 10.
    if (text.size() > 2 && at != std::string_view::npos) second = readLeadingNumber(text.substr(at + 1));
    // Tested before rounding, so a second part just above its highest whole value is refused and
    // not rounded down into range: with 12 units to the major one, 11.4 inches fails although it
    // would round to 11.
    if (!firstRange.holds(first) || !secondRange.holds(second)) return std::nullopt;
    // The points stay 0 here, since lookupPoints fills them in once it has found the cell.
    return Points{0, static_cast<int>(roundHalfEven(first)), static_cast<int>(roundHalfEven(second))};
}

std::optional<Points> onePart(std::string_view text, const TableShape& shape) {
    double value = readLeadingNumber(text);
    if (!Range{double(shape.low), double(shape.high)}.holds(value)) return std::nullopt;
    return Points{0, static_cast<int>(roundHalfEven(value)), 0};
}

}  // namespace

// The modified flag matters only for push-ups and pull-ups; the other events have one table
// whichever way it is set.
TableId tableForEvent(ScoredEvent event, bool modified) {
    switch (event) {
        case ScoredEvent::SitUps:
            return TableId::SitUps;
        case ScoredEvent::PushUps:
            return modified ? TableId::ModPushUps : TableId::PushUps;
        case ScoredEvent::LongJump:
            return TableId::LongJump;
        case ScoredEvent::PullUps:
            return modified ? TableId::ModPullUps : TableId::PullUps;
        case ScoredEvent::ShuttleRun:
            return TableId::ShuttleRun;
    }
    // Reached only by a value outside the enumeration, as the switch returns for each of the five
    // events.
    return TableId::SitUps;
}

TableId lookupTable(ScoredEvent event, int gender, const Setting& modifiedTables) {
    // The stored word is compared, not its truth value, so a non-zero word other than kWrittenOn
    // still selects the ordinary tables.
    return tableForEvent(event, gender == kGirl && modifiedTables.word() == Setting::kWrittenOn);
}

std::optional<Points> lookupPoints(const ScoreTables& tables, ScoredEvent event, int gender, int age,
                                   std::string_view text, const Setting& modifiedTables) {
    const TableShape& shape = tableShape(lookupTable(event, gender, modifiedTables));
    std::optional<Points> found = shape.measure == Measure::Count ? onePart(text, shape) : twoParts(text, shape);
    if (found) {
        // The cell is indexed in the table's smaller unit: 5'10" at 12 inches to the foot is 5 *
        // 12 + 10 = 70.
        int measurement = found->first * shape.unitsPerMajor() + found->second;
        found->points = tables.cell(shape.table, gender, age, measurement);
    }
    return found;
}

std::optional<int> pupilAge(double value) {
    // Written as a negated range test so that a value that is not a number is refused too. The
    // test comes before rounding: 18.6 becomes 19, but 19.2 and 4.6 are refused.
    if (!(value >= kFirstAge && value <= kLastAge)) return std::nullopt;
    return static_cast<int>(roundHalfEven(value));
}

std::string genderLabel(int gender) {
    if (gender == kGirl) return "Girl";
    // The trailing blank makes this label as wide as "Girl".
    if (gender == kBoy) return "Boy ";
    return "";
}
