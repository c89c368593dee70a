// Point lookup and number reading on a fixture whose every cell is distinct,
// so a wrong table or a wrong index shows as a wrong value.
#include "lookup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "lookup_cases.h"
#include "numbers.h"
#include "table_cells.h"

namespace {

TEST(NumbersTest, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"", 0},      {"-", 0},   {"+", 0},    {".", 0},    {"-12", -12},    {"+7", 7},
                 {"2.5", 2.5}, {"5.", 5},  {".5", 0.5}, {"5'10", 5}, {"1:05", 1},     {"1.2.3", 1.2},
                 {"12a3", 12}, {"--3", 0}, {"1e3", 1},  {" 42", 42}, {"101.9", 101.9}};
    // Values are compared as doubles within a few units in the last place, and the text is quoted
    // in a failure so that an empty or blank-led case can be told apart.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumbersTest, RoundsHalvesToEven) {
    struct Case {
        double value;
        long rounded;
    } cases[] = {{2.4, 2}, {2.5, 2}, {2.6, 3}, {3.5, 4}, {0.5, 0}, {-2.5, -2}, {-3.5, -4}, {-0.4, 0}, {7, 7}};
    // The negative halves check the step up from the floor: -2.5 has floor -3 and fraction 0.5,
    // and as -3 is odd the result is -2. For -3.5 the floor -4 is even and stays.
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

// Found by fuzzing: a number of hundreds of digits, and rounding one that
// no long holds.
TEST(NumbersTest, NumbersBeyondTheirTypes) {
    EXPECT_EQ(readLeadingNumber("1" + std::string(400, '0')), HUGE_VAL);
    // The leading zero must not hide the nines after it: the whole part counts as zero only when
    // all its digits are zeros.
    EXPECT_EQ(readLeadingNumber("-0" + std::string(400, '9') + ".5"), -HUGE_VAL);
    // This fraction is out of a double's range as well, but on the small side. Its whole part is
    // "0", so the reader must return 0 and not infinity.
    EXPECT_EQ(readLeadingNumber("0." + std::string(400, '0') + "1"), 0);
    const struct {
        double value;
        long rounded;
    } cases[] = {{1.2345678901234567e19, LONG_MAX}, {-1e19, LONG_MIN}, {HUGE_VAL, LONG_MAX}, {NAN, 0}};
    // Values outside the range of long must be caught before the cast, whose result would
    // otherwise be undefined.
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(LookupTest, GenderLabels) {
    EXPECT_EQ(genderLabel(1), "Girl");
    EXPECT_EQ(genderLabel(2), "Boy ");
    EXPECT_EQ(genderLabel(0), "");
    EXPECT_EQ(genderLabel(3), "");
}

TEST(LookupTest, ChoosesTableRangeAndIndex) {
    const std::vector<LookupCase> cases = lookupCases();
    auto tables = distinctTables();
    for (const auto& c : cases) {
        // Names the case in each failure below, since all of them share the same assertions.
        SCOPED_TRACE(testing::Message() << "event " << static_cast<int>(c.event) << " gender " << c.gender << " text \""
                                        << c.text << "\" modified " << c.modifiedTables);
        auto found = lookupPoints(*tables, c.event, c.gender, c.age, c.text, Setting::fromWord(c.modifiedTables));
        // Fatal on a mismatch, so the code below never reads a result that is absent. An expected
        // refusal ends its case at the next line.
        ASSERT_EQ(found.has_value(), c.table != Table::Refused);
        if (!found) continue;
        EXPECT_EQ(found->first, c.first);
        EXPECT_EQ(found->second, c.second);
        // The expected cell is found from the case's own table and parts, not from what the lookup
        // returned, so a wrong table and a wrong index both show.
        EXPECT_EQ(found->points, cellOf(*tables, c.table, c.gender, c.age, c.first, c.second));
    }
}

TEST(LookupTest, NegativeCellsComeBackAsTheyAre) {
    auto tables = std::make_unique<ScoreTables>();
    // Below zero on purpose: a refusal is told by the empty optional, so a negative cell must not
    // be taken for one or raised to 0.
    sitUpsCell(*tables, kGirl, 10, 20) = -7;
    auto found = lookupPoints(*tables, ScoredEvent::SitUps, kGirl, 10, "20", Setting(false));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->points, -7);
}

}  // namespace
