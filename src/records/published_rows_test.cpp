// The published rows: each page's count and its ends, as the printed pages
// list them.
#include "published_rows.h"

#include <gtest/gtest.h>

#include "records.h"

// The expected counts are worked out apart from the lists, so a row dropped or added by mistake
// shows up here: modPushUps, for one, is 15 + 6 + 8 = 29.
TEST(PublishedRows, EachPageHasItsCountAndEnds) {
    struct Case {
        TableId table;
        int gender;
        std::size_t rows;
        int first, last;
    };
    const Case cases[] = {
        {TableId::SitUps, kGirl, 34, 2, 100},
        {TableId::SitUps, kBoy, 37, 3, 101},
        {TableId::PushUps, kGirl, 28, 1, 60},
        {TableId::PushUps, kBoy, 28, 1, 60},
        {TableId::LongJump, kGirl, 38, 3 * 12, 9 * 12 + 10},
        {TableId::LongJump, kBoy, 36, 3 * 12, 9 * 12 + 10},
        {TableId::PullUps, kBoy, 28, 1, 36},
        {TableId::ShuttleRun, kGirl, 34, 120, 50},
        {TableId::ShuttleRun, kBoy, 39, 120, 44},
        {TableId::ModPushUps, kGirl, 29, 4, 150},
        {TableId::ModPullUps, kGirl, 44, 1, 145},
        {TableId::ModPullUps, kBoy, 44, 1, 145},  // no gender: the one page
    };
    for (const Case& c : cases) {
        const std::vector<int>& rows = publishedRows(c.table, c.gender);
        // The trace names the failing page by its title and gender number, since the loop runs the
        // same checks for each case.
        SCOPED_TRACE(std::string(tableShape(c.table).printTitle) + std::to_string(c.gender));
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
    }
}

// Both genders are asked of each table, so an ungendered one has its single page checked twice.
// The comparisons are strict, which also catches a value repeated where a run meets the rows
// listed after it.
TEST(PublishedRows, RowsRunOneWayInsideTheCells) {
    for (const TableShape& shape : kTableShapes) {
        for (int g = kGirl; g <= kBoy; ++g) {
            const std::vector<int>& rows = publishedRows(shape.table, g);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_GE(rows[i], shape.low);
                EXPECT_LE(rows[i], shape.high);
                if (i == 0) continue;
                // The direction follows the measure: times must fall, as from 120 to 118, while
                // counts and lengths must rise.
                if (shape.measure == Measure::MinutesSeconds) {
                    EXPECT_LT(rows[i], rows[i - 1]);
                } else {
                    EXPECT_GT(rows[i], rows[i - 1]);
                }
            }
        }
    }
}
