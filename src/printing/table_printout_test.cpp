// The point-table pages against the golden byte files made from the page
// layouts: the long jump's wider grid, the shuttle run's m:ss labels, the
// longest page; cells printed as they stand; Retry after a printer failure
// mid-page.
#include "table_printout.h"

#include <gtest/gtest.h>

#include "print_fixture.h"
#include "published_rows.h"

namespace {

constexpr char kFormFeed = '\x0c';

struct TablePrintout : PrintFixture {
    // One table's printout on a run of its own.
    std::string printout(TableId table) {
        {
            PrinterChannel out(program);
            printPointTable(program, out, table);
        }
        return printer.bytes();
    }
};

// Each page with its closing form feed.
std::vector<std::string> pagesOf(const std::string& bytes) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff; (ff = bytes.find(kFormFeed, start)) != std::string::npos; start = ff + 1)
        pages.push_back(bytes.substr(start, ff + 1 - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last form feed";
    return pages;
}

std::vector<std::string> linesOf(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(page.substr(start, end - start));
    lines.push_back(page.substr(start));
    return lines;
}

}  // namespace

TEST_F(TablePrintout, PagesMatchTheirGoldenFilesByteForByte) {
    struct Case {
        TableId table;
        std::size_t pages, page;
        const char* golden;
    };
    const Case cases[] = {
        {TableId::SitUps, 2, 0, "print_sit_ups_girl.bin"},
        {TableId::LongJump, 2, 1, "print_long_jump_boy.bin"},
        {TableId::ShuttleRun, 2, 0, "print_shuttle_run_girl.bin"},
        {TableId::ModPullUps, 1, 0, "print_modified_pull_ups.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        printer = CapturePrinter{};
        const std::vector<std::string> pages = pagesOf(printout(c.table));
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_TRUE(sameBytes(pages[c.page], goldenBytes(c.golden)));
        EXPECT_EQ(printer.runs.size(), 1u);
    }
    printer = CapturePrinter{};
    EXPECT_TRUE(
        sameBytes(printout(TableId::PullUps), goldenBytes("print_pull_ups_pages.bin")));  // the girl's, then the boy's
}

TEST_F(TablePrintout, TheModifiedPullUpsPageIsTheLongestAndEndsWithRow145) {
    const std::vector<std::string> lines = linesOf(printout(TableId::ModPullUps));
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[8 + 43].substr(0, 11), cp("     ║ 145│").str());
    EXPECT_EQ(lines.back(), "           for 3 reps, not 6 reps even though its closest to 5 reps.\x0c");
}

TEST_F(TablePrintout, CellsPrintAsTheyStandRightAlignedInTheirColumns) {
    for (int age = kFirstAge; age <= kLastAge; ++age)
        for (int reps = 4; reps <= 150; ++reps) program.tables.cell(TableId::ModPushUps, kGirl, age, reps) = 0;
    program.tables.cell(TableId::ModPushUps, kGirl, 18, 150) = 100;
    program.tables.cell(TableId::ModPushUps, kGirl, 5, 4) = 7;
    const std::vector<std::string> lines = linesOf(printout(TableId::ModPushUps));
    ASSERT_EQ(lines.size(), 29u + 16u);  // the full row list still
    const std::string zeros(13 * 4, ' ');
    EXPECT_EQ(lines[8], cp("     ║   4│   7").str() + "   0   0   0   0   0   0   0   0   0   0   0   0" +
                            cp("│   0│   0║").str());
    EXPECT_EQ(lines[8 + 28], cp("     ║ 150│").str() + "   0   0   0   0   0   0   0   0   0   0   0   0   0" +
                                 cp("│ 100│   0║").str());
}

TEST_F(TablePrintout, RetryAfterAFailureMidPageRepeatsOnlyTheFailedCell) {
    const std::string undisturbed = printout(TableId::SitUps);
    const std::vector<CapturePrinter::Operation> operations = printer.runs[0].operations;

    // The 200th operation is a cell of the girl's page; the printer took two
    // of its bytes before it failed.
    constexpr int kFailing = 200;
    ASSERT_EQ(operations[kFailing - 1].bytes.size(), 4u);
    printer = CapturePrinter{};
    printer.failAt(kFailing, ErrorCode::OutOfPaper, 1, 2);
    h.backend.pauseTicks(5);  // after the problem box has discarded typed-ahead keys
    h.backend.typeText("r");
    std::string expected;
    for (int i = 0; i < static_cast<int>(operations.size()); ++i) {
        if (i == kFailing - 1) expected += operations[i].bytes.substr(0, 2);
        expected += operations[i].bytes;
    }
    EXPECT_TRUE(sameBytes(printout(TableId::SitUps), expected));
    EXPECT_EQ(expected.size(), undisturbed.size() + 2);
    EXPECT_EQ(text(9, 12, 16), std::string(16, ' '));  // the problem box restored what it covered
}
