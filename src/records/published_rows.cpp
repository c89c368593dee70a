// The row lists of the twelve printed pages. Shuttle-run rows run from the
// slowest time to the fastest; every other list runs upward.
#include "published_rows.h"

#include <array>
#include <initializer_list>

#include "records.h"

namespace {

// Rows are held in the smaller unit, so 7 feet 11 inches becomes 7 * 12 + 11 = 95.
constexpr int feetInches(int feet, int inches) { return feet * kInchesPerFoot + inches; }
constexpr int minutesSeconds(int minutes, int seconds) { return minutes * kSecondsPerMinute + seconds; }

// first, first + step, ... up to and including last; step may be negative.
std::vector<int> range(int first, int last, int step) {
    std::vector<int> values;
    // The sign of step picks the comparison, so a falling run ends as well: 118 down to 78 by -2
    // gives 21 values. Step must not be 0, and last is included only when the steps land on it.
    for (int v = first; step > 0 ? v <= last : v >= last; v += step) values.push_back(v);
    return values;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    // Parts are laid end to end without sorting or dropping duplicates, so the lists below must
    // give them in printing order, with no value repeated where two parts meet.
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every 2 inches from one jump to another, both included.
std::vector<int> everyTwoInches(int fromFeet, int fromInches, int toFeet, int toInches) {
    return range(feetInches(fromFeet, fromInches), feetInches(toFeet, toInches), 2);
}

// The pointers in pages lead to the lists of this same object, so a copied RowLists would still
// point into the one it was copied from.
struct RowLists {
    std::vector<int> sitUpsGirl =
        join({range(2, 32, 2), {33, 34, 36, 38, 39, 40, 42, 44, 45, 46, 48, 50, 55, 60, 70, 80, 90, 100}});
    std::vector<int> sitUpsBoy = join({range(3, 78, 3), {80, 83, 86, 89, 91, 93, 95, 97, 99, 100, 101}});
    std::vector<int> pushUps = join({{1}, range(2, 32, 2), {35, 38, 40, 42, 44, 46, 48, 50, 54, 58, 60}});
    // 3 feet to 7 feet 10 is 36 to 94 inches, 30 rows; the 8 uneven ones bring the page to 38.
    std::vector<int> longJumpGirl = join({everyTwoInches(3, 0, 7, 10),
                                          {feetInches(7, 11), feetInches(8, 2), feetInches(8, 5), feetInches(8, 8),
                                           feetInches(9, 0), feetInches(9, 4), feetInches(9, 8), feetInches(9, 10)}});
    std::vector<int> longJumpBoy =
        join({everyTwoInches(3, 0, 7, 2),
              {feetInches(7, 5), feetInches(7, 8), feetInches(7, 11), feetInches(8, 2), feetInches(8, 5),
               feetInches(8, 8), feetInches(9, 0), feetInches(9, 4), feetInches(9, 8), feetInches(9, 10)}});
    std::vector<int> pullUps = join({range(1, 20, 1), range(22, 36, 2)});
    std::vector<int> shuttleRunGirl =
        join({{minutesSeconds(2, 0)},
              range(minutesSeconds(1, 58), minutesSeconds(1, 18), -2),
              {minutesSeconds(1, 17), minutesSeconds(1, 16), minutesSeconds(1, 15), minutesSeconds(1, 13),
               minutesSeconds(1, 11), minutesSeconds(1, 8), minutesSeconds(1, 5), minutesSeconds(1, 2),
               minutesSeconds(0, 59), minutesSeconds(0, 56), minutesSeconds(0, 53), minutesSeconds(0, 50)}});
    std::vector<int> shuttleRunBoy =
        join({{minutesSeconds(2, 0)}, range(minutesSeconds(1, 58), minutesSeconds(0, 44), -2)});
    std::vector<int> modPushUps = join({range(4, 60, 4), range(63, 78, 3), {80, 84, 86, 90, 95, 100, 125, 150}});
    std::vector<int> modPullUps =
        join({{1, 2}, range(4, 79, 3), range(83, 101, 3), {102, 104, 110, 120, 130, 135, 138, 140, 145}});

    // Girl and boy pages of each table, in TableId order.
    std::array<std::array<const std::vector<int>*, 2>, kTableCount> pages{{
        {&sitUpsGirl, &sitUpsBoy},
        {&pushUps, &pushUps},
        {&longJumpGirl, &longJumpBoy},
        {&pullUps, &pullUps},
        {&shuttleRunGirl, &shuttleRunBoy},
        {&modPushUps, &modPushUps},
        {&modPullUps, &modPullUps},
    }};
};

}  // namespace

const std::vector<int>& publishedRows(TableId table, int gender) {
    // Built once, on the first call, and kept until the program ends, so the returned references
    // stay valid.
    static const RowLists lists;
    // An ungendered table gets page 0 whatever gender is passed, and so does any gender other than
    // kBoy.
    const bool boy = tableShape(table).gendered && gender == kBoy;
    return *lists.pages[static_cast<int>(table)][boy ? 1 : 0];
}
