// A rebuild or a new install takes over what the old program file kept:
// the cells and settings it changed, and the new delivered ones elsewhere.
#include "record_carry.h"

#include <gtest/gtest.h>

#include "data_tail.h"
#include "failure_code.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

const Settings kDelivered = settingsOf({-1, -1, 0x5903, -1});

Records recordsOf(const std::string& file) {
    Records r;
    readDataTail(r, file);
    return r;
}

struct Copies {
    std::string base, old, fresh;
};

// The old copy changed sit-ups 2 and the glitter; the new delivered
// records changed push-ups 1 and the award music.
Copies copies() {
    const ScoreTables tables = pointTables();
    Copies c;
    c.base = fixtureProgramBytes(kDelivered, tables, patternTexts());
    ScoreTables saved = tables;
    sitUpsCell(saved, kGirl, 5, 2) = 77;
    c.old = fixtureProgramBytes(settingsOf({-1, 0, 0x5903, -1}), saved, patternTexts());
    ScoreTables delivered = tables;
    pushUpsCell(delivered, kBoy, 9, 1) = 55;
    DocumentTexts texts = patternTexts();
    texts.bookletText[1] = "a new booklet line";
    c.fresh = fixtureProgramBytes(settingsOf({-1, -1, 0x5903, 0}), delivered, texts);
    return c;
}

}  // namespace

TEST(RecordCarry, WhatTheOldCopyChangedGoesOverTheNewDeliveredRecords) {
    const Copies c = copies();
    const Records r = recordsOf(carriedProgramFile(c.fresh, c.old, c.base));
    EXPECT_EQ(sitUpsCell(r.tables, kGirl, 5, 2), 77);
    EXPECT_EQ(pushUpsCell(r.tables, kBoy, 9, 1), 55);
    EXPECT_EQ(r.settings.glittering.word(), 0);
    EXPECT_EQ(r.settings.awardMusic.word(), 0);
    EXPECT_EQ(r.texts.bookletText[1], "a new booklet line");  // texts are never carried
}

TEST(RecordCarry, WithoutItsBaseTheOldCopysRecordsAreCarriedWhole) {
    const Copies c = copies();
    const Records r = recordsOf(carriedProgramFile(c.fresh, c.old));
    EXPECT_EQ(sitUpsCell(r.tables, kGirl, 5, 2), 77);
    const ScoreTables delivered = pointTables();
    EXPECT_EQ(pushUpsCell(r.tables, kBoy, 9, 1), pushUpsCell(delivered, kBoy, 9, 1));
    EXPECT_EQ(r.settings.awardMusic.word(), -1);
    EXPECT_EQ(r.texts.bookletText[1], "a new booklet line");
}

TEST(RecordCarry, AnOldCopyWithoutAWholeTailCarriesNothing) {
    const Copies c = copies();
    EXPECT_EQ(failureCode([&] { carriedProgramFile(c.fresh, c.old.substr(0, c.old.size() - 9), c.base); }), 62);
}
