// Point lookup: range test on the value as read, then round half to even,
// then the cell.
#include "lookup.h"

#include "numbers.h"

namespace {

// All sixteen bits set. Any other value, 1 included, leaves the ordinary tables in use.
constexpr int16_t kModifiedOn = -1;

// Both ends belong to the range. It is tested before rounding, so 101.4 sit-ups are refused
// although they would round to 101.
struct Range {
    double low, high;
    bool holds(double value) const { return value >= low && value <= high; }
};

constexpr Range kSitUps{2, 101}, kPushUps{1, 60}, kModPushUps{4, 150};
constexpr Range kPullUps{1, 36}, kModPullUps{1, 145};
constexpr Range kFeet{3, 9}, kInches{0, 11}, kMinutes{0, 2}, kSeconds{0, 59};

// The first part is the first character alone; the second is what follows
// the separator, 0 when the text is short or nothing follows it.
std::optional<Points> twoParts(std::string_view text, char separator, Range firstRange, Range secondRange) {
    // "5'10" gives 5 and 10. "12'3" gives a first part of 1, which is below the 3 feet required,
    // and is refused.
    double first = readLeadingNumber(text.substr(0, 1));
    double second = 0;
    std::size_t at = text.find(separator);
    // A text of two characters, such as "5'", keeps the second part at 0.
    if (text.size() > 2 && at != std::string_view::npos) second = readLeadingNumber(text.substr(at + 1));
    if (!firstRange.holds(first) || !secondRange.holds(second)) return std::nullopt;
    // The points stay 0 until lookupPoints fills them from the cell. Halves go to the even
    // neighbour: 6.5 inches become 6, 7.5 become 8.
    return Points{0, static_cast<int>(roundHalfEven(first)), static_cast<int>(roundHalfEven(second))};
}

// Text without a leading number reads as 0, which is below the low end of every range passed here,
// so an empty entry gives nothing.
std::optional<Points> onePart(std::string_view text, Range range) {
    double value = readLeadingNumber(text);
    if (!range.holds(value)) return std::nullopt;
    return Points{0, static_cast<int>(roundHalfEven(value)), 0};
}

}  // namespace

// Gives nothing when the value is out of range. Otherwise the result holds the rounded parts along
// with the points, so a caller can see which cell was used.
std::optional<Points> lookupPoints(const ScoreTables& constTables, ScoredEvent event, int gender, int age,
                                   std::string_view text, int16_t modifiedTables) {
    // The cell accessors are not const; reading through them changes nothing.
    auto& tables = const_cast<ScoreTables&>(constTables);
    // Girls alone have modified events; a boy is scored from the ordinary tables whatever the
    // setting.
    bool modified = gender == kGirl && modifiedTables == kModifiedOn;
    std::optional<Points> found;
    switch (event) {
        case ScoredEvent::SitUps:
            // The assignment inside the condition is meant: a cell is read only after the range
            // has held, which keeps the index within bounds. The other events follow the same
            // pattern.
            if ((found = onePart(text, kSitUps))) found->points = tables.sitUpsCell(gender, age, found->first);
            break;
        case ScoredEvent::PushUps:
            if (modified) {
                // The modified tables take no gender, since only girls reach them.
                if ((found = onePart(text, kModPushUps))) found->points = tables.modPushUpsCell(age, found->first);
            } else if ((found = onePart(text, kPushUps))) {
                found->points = tables.pushUpsCell(gender, age, found->first);
            }
            break;
        case ScoredEvent::PullUps:
            if (modified) {
                if ((found = onePart(text, kModPullUps))) found->points = tables.modPullUpsCell(age, found->first);
            } else if ((found = onePart(text, kPullUps))) {
                found->points = tables.pullUpsCell(gender, age, found->first);
            }
            break;
        case ScoredEvent::LongJump:
            if ((found = twoParts(text, '\'', kFeet, kInches)))
                found->points = tables.longJumpCell(gender, age, found->first, found->second);
            break;
        case ScoredEvent::ShuttleRun:
            if ((found = twoParts(text, ':', kMinutes, kSeconds)))
                found->points = tables.shuttleRunCell(gender, age, found->first, found->second);
            break;
    }
    return found;
}

// "Boy " is padded to the width of "Girl"; any other value gives an empty text.
std::string genderLabel(int gender) {
    if (gender == kGirl) return "Girl";
    if (gender == kBoy) return "Boy ";
    return "";
}
