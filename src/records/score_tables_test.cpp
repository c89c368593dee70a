/*
 * Checks the cell accessor and the block order against offsets worked out by hand: a cell is
 * marked through its natural indices, the tables are flattened, and the mark's position becomes a
 * byte offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "records.h"
#include "table_cells.h"

namespace {

// The byte offset of a cell from the start of the data tail, as the tail's
// layout fixes it; set one cell and see where it lands in the block.
int offsetOf(TableId table, int gender, int age, int measurement) {
    // Value-initialized to zeros, so the 1 set below is the only one to find.
    ScoreTables t;
    t.cell(table, gender, age, measurement) = 1;
    std::vector<int16_t> block = tableBlock(t);
    // The four 16-bit settings words take the first 8 bytes; each cell takes 2.
    return 8 + 2 * static_cast<int>(std::find(block.begin(), block.end(), 1) - block.begin());
}

TEST(ScoreTablesTest, EveryTableSitsWhereTheTailLayoutPutsIt) {
    // A gender and age hold 100 + 60 + 84 + 36 + 180 = 460 cells, 920 bytes.
    auto base = [](int g, int a) { return 8 + ((g - 1) * 15 + (a - 5)) * 920; };
    // The 30 gendered rows come first; then each age takes 147 + 145 cells, 584 bytes.
    auto ageBase = [](int a) { return 8 + 30 * 920 + (a - 5) * 584; };
    struct Case {
        TableId table;
        int gender, age, measurement, offset;
    } cases[] = {
        {TableId::SitUps, kGirl, 5, 2, base(1, 5)},
        {TableId::SitUps, kBoy, 19, 101, base(2, 19) + 2 * 99},
        {TableId::PushUps, kGirl, 12, 60, base(1, 12) + 200 + 2 * 59},
        {TableId::LongJump, kBoy, 10, 5 * 12 + 7, base(2, 10) + 320 + 2 * (2 * 12 + 7)},
        {TableId::PullUps, kBoy, 6, 1, base(2, 6) + 488},
        {TableId::ShuttleRun, kGirl, 18, 2 * 60 + 59, base(1, 18) + 560 + 2 * 179},
        {TableId::ModPushUps, kGirl, 7, 4, ageBase(7)},
        {TableId::ModPullUps, kGirl, 19, 145, ageBase(19) + 294 + 2 * 144},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsetOf(c.table, c.gender, c.age, c.measurement), c.offset) << tableShape(c.table).menuText;
}

TEST(ScoreTablesTest, TablesWithoutAGenderIgnoreIt) {
    ScoreTables t;
    // Written as a boy's and read as a girl's, through the const overload too.
    t.cell(TableId::ModPullUps, kBoy, 9, 30) = 42;
    EXPECT_EQ(modPullUpsCell(t, 9, 30), 42);
    EXPECT_EQ(std::as_const(t).cell(TableId::ModPullUps, kGirl, 9, 30), 42);
}

}  // namespace
