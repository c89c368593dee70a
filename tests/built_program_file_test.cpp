// The program file the build delivers: its data tail read back through the
// program's own loader, checked for the delivered settings, telling rows of
// the point tables and the documents' shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data_tail.h"
#include "headless_console.h"
#include "program_file.h"
#include "program_file_fixture.h"

namespace {

struct BuiltProgramFile : ::testing::Test {
    HeadlessConsole h;
    Program program{h.console};
    std::string bytes;
    void SetUp() override {
        program.programPath = std::string(KSM_BINARY_DIR) + "/ksm";
        bytes = readFile(program.programPath);
        loadDataTail(program);
    }
};

struct TellingRow {
    const char* name;
    std::function<int16_t(ScoreTables&, int)> cell;
    int first;
    std::vector<int16_t> points;
};

}  // namespace

TEST_F(BuiltProgramFile, HoldsTheDeliveredSettingsAndEndsWithAnEmptyLine) {
    EXPECT_EQ(program.tailOffset, tailOffsetFromHeader(bytes.substr(0, 64)));
    EXPECT_EQ(bytes.substr(program.tailOffset, 8), std::string("\xFF\xFF\xFF\xFF\x03\x59\xFF\xFF", 8));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
    EXPECT_EQ(program.settings.linePrinter, 0x5903);
}

TEST_F(BuiltProgramFile, ReproducesTheTellingRowsOfThePointTables) {
    const std::vector<TellingRow> rows = {
        {"sit-ups girl 10", [](ScoreTables& t, int n) { return t.sitUpsCell(kGirl, 10, n); }, 2,
         {4, 4, 8, 8, 12, 12, 16, 16, 22, 22, 28, 28}},
        {"sit-ups boy 10", [](ScoreTables& t, int n) { return t.sitUpsCell(kBoy, 10, n); }, 2,
         {0, 7, 7, 7, 10, 10, 10, 13, 13, 13}},
        {"push-ups boy 12", [](ScoreTables& t, int n) { return t.pushUpsCell(kBoy, 12, n); }, 1,
         {0, 4, 4, 8, 8, 12, 12, 16, 16}},
        {"pull-ups boy 12", [](ScoreTables& t, int n) { return t.pullUpsCell(kBoy, 12, n); }, 1,
         {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 92, 100, 100}},
        {"long jump boy 12, 4 feet", [](ScoreTables& t, int i) { return t.longJumpCell(kBoy, 12, 4, i); }, 0,
         {0, 0, 0, 0, 2, 2, 6, 6, 10, 10, 14, 14}},
        {"shuttle run boy 12, 1:00", [](ScoreTables& t, int s) { return t.shuttleRunCell(kBoy, 12, 1, s); }, 0,
         {100, 100, 100, 92, 92, 84, 84, 76, 76, 68, 68}},
        {"modified push-ups 12", [](ScoreTables& t, int n) { return t.modPushUpsCell(12, n); }, 4,
         {4, 4, 4, 4, 8, 8, 8, 8}},
        {"modified pull-ups 12", [](ScoreTables& t, int n) { return t.modPullUpsCell(12, n); }, 1,
         {0, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"sit-ups boy meet", [](ScoreTables& t, int n) { return t.sitUpsCell(kBoy, 19, n); }, 2,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}},
    };
    for (const TellingRow& row : rows) {
        std::vector<int16_t> actual;
        for (std::size_t i = 0; i < row.points.size(); ++i)
            actual.push_back(row.cell(program.tables, row.first + static_cast<int>(i)));
        EXPECT_EQ(actual, row.points) << row.name;
    }
    ScoreTables& t = program.tables;
    EXPECT_EQ(t.sitUpsCell(kGirl, 10, 36), 100);
    EXPECT_LT(t.sitUpsCell(kBoy, 10, 85), 100);
    EXPECT_EQ(t.sitUpsCell(kBoy, 10, 86), 100);
    EXPECT_EQ(t.pushUpsCell(kBoy, 12, 40), 100);
    EXPECT_LT(t.pushUpsCell(kBoy, 12, 39), 100);
    EXPECT_EQ(t.longJumpCell(kBoy, 12, 7, 2), 100);
    EXPECT_LT(t.longJumpCell(kBoy, 12, 7, 1), 100);
    EXPECT_EQ(t.modPushUpsCell(12, 84), 100);
    EXPECT_EQ(t.modPullUpsCell(12, 102), 100);
    for (int s = 0; s < 60; ++s) EXPECT_EQ(t.shuttleRunCell(kBoy, 12, 0, s), 100) << "0:" << s;
    for (int i = 60 + 45; i < 180; ++i) EXPECT_EQ(t.shuttleRun[kBoy - 1][12 - 5][i], 0) << "1:45 to 2:59, cell " << i;
}

TEST_F(BuiltProgramFile, HoldsTheFiveDocumentsInTheirShape) {
    const DocumentTexts& d = program.texts;
    EXPECT_EQ(d.entryFormText[0].find("PHYSICAL FITNESS INVITATIONAL MEET ENTRY FORM"), 19u);
    EXPECT_EQ(d.scoringSheetText[0].find("STUDENT SCORING SHEET"), 30u);
    EXPECT_NE(d.certificateRequestText[0].find("REQUEST FOR CERTIFICATES FORM"), std::string::npos);
    EXPECT_EQ(d.annualRecordText[0], "");
    EXPECT_NE(d.annualRecordText[1].find("STUDENT'S ANNUAL RECOGNITION CERTIFICATE RECORD (RCR FORM)"),
              std::string::npos);
    for (const auto* doc : {&d.entryFormText, &d.scoringSheetText, &d.certificateRequestText, &d.annualRecordText,
                            &d.bookletText}) {
        for (std::size_t i = 0; i < doc->size(); ++i) {
            const std::string& line = (*doc)[i];
            EXPECT_LE(line.size(), 79u) << "line " << i + 1;
            bool formFeedAllowed = doc == &d.bookletText;
            for (char ch : line) {
                auto b = static_cast<unsigned char>(ch);
                EXPECT_TRUE(b >= 32 || (b == 12 && formFeedAllowed)) << "control " << int(b) << " line " << i + 1;
            }
        }
    }
    // Booklet paging: lone form feeds, then footers "PAGE 1" to "PAGE 9" each
    // ending with one, and "PAGE 10" without.
    const auto& booklet = d.bookletText;
    EXPECT_EQ(booklet[58], "\f");
    EXPECT_EQ(booklet[110], "\f");
    for (int page = 1; page <= 9; ++page) {
        const std::string& footer = booklet[169 + 58 * (page - 1) - 1];
        EXPECT_EQ(footer, std::string(36, ' ') + "PAGE " + std::to_string(page) + "\f");
    }
    EXPECT_EQ(booklet[690], std::string(36, ' ') + "PAGE 10");
    int formFeeds = 0;
    for (const std::string& line : booklet) formFeeds += static_cast<int>(std::count(line.begin(), line.end(), '\f'));
    EXPECT_EQ(formFeeds, 11);
}
