// The point lookup's cases, shared by the tests of everything that scores
// through it (the lookup itself, the class list): each event's range ends,
// the rounding, and the table chosen by gender and the modified-tables word.
// Their tables have every cell distinct, so that a wrong table or a wrong
// index shows as a wrong value.
#pragma once

#include <memory>
#include <numeric>
#include <vector>

#include "lookup.h"
#include "table_cells.h"

inline std::unique_ptr<ScoreTables> distinctTables() {
    auto tables = std::make_unique<ScoreTables>();
    std::vector<int16_t> block(kTableCells);
    std::iota(block.begin(), block.end(), int16_t{1});
    setTableBlock(*tables, block);
    return tables;
}

// The table a case expects its points from; Refused when out of range.
enum class Table { Refused, SitUps, PushUps, LongJump, PullUps, ShuttleRun, ModPushUps, ModPullUps };

inline int16_t cellOf(ScoreTables& t, Table table, int gender, int age, int first, int second) {
    switch (table) {
        case Table::SitUps:
            return sitUpsCell(t, gender, age, first);
        case Table::PushUps:
            return pushUpsCell(t, gender, age, first);
        case Table::LongJump:
            return longJumpCell(t, gender, age, first, second);
        case Table::PullUps:
            return pullUpsCell(t, gender, age, first);
        case Table::ShuttleRun:
            return shuttleRunCell(t, gender, age, first, second);
        case Table::ModPushUps:
            return modPushUpsCell(t, age, first);
        case Table::ModPullUps:
            return modPullUpsCell(t, age, first);
        case Table::Refused:
            break;
    }
    return 0;
}

struct LookupCase {
    ScoredEvent event;
    int gender, age;
    const char* text;
    int16_t modifiedTables;
    Table table;
    int first = 0, second = 0;
};

inline std::vector<LookupCase> lookupCases() {
    using E = ScoredEvent;
    using T = Table;
    return {
        // Sit-ups: both ends included, range tested before rounding.
        {E::SitUps, 1, 10, "2", 0, T::SitUps, 2},
        {E::SitUps, 2, 10, "101", 0, T::SitUps, 101},
        {E::SitUps, 1, 10, "1", 0, T::Refused},
        {E::SitUps, 1, 10, "1.9", 0, T::Refused},
        {E::SitUps, 1, 10, "102", 0, T::Refused},
        {E::SitUps, 1, 10, "2.5", 0, T::SitUps, 2},
        {E::SitUps, 1, 10, "3.5", 0, T::SitUps, 4},
        {E::SitUps, 2, 19, "13", 0, T::SitUps, 13},
        // Push-ups: girls on the modified table only when the word is -1.
        {E::PushUps, 1, 12, "150", -1, T::ModPushUps, 150},
        {E::PushUps, 1, 12, "3", -1, T::Refused},
        {E::PushUps, 1, 12, "150", 0, T::Refused},
        {E::PushUps, 1, 12, "60", 0, T::PushUps, 60},
        {E::PushUps, 1, 12, "150", 1, T::Refused},
        {E::PushUps, 1, 12, "60", 1, T::PushUps, 60},
        {E::PushUps, 2, 12, "100", -1, T::Refused},
        {E::PushUps, 2, 12, "60", -1, T::PushUps, 60},
        // Pull-ups likewise.
        {E::PullUps, 1, 5, "145", -1, T::ModPullUps, 145},
        {E::PullUps, 1, 5, "36", 1, T::PullUps, 36},
        {E::PullUps, 1, 5, "37", 1, T::Refused},
        {E::PullUps, 2, 18, "36", -1, T::PullUps, 36},
        {E::PullUps, 2, 18, "37", -1, T::Refused},
        {E::PullUps, 2, 18, "0", 0, T::Refused},
        // Long jump: first character is the feet, the rest after ' the inches.
        {E::LongJump, 2, 12, "5'10", 0, T::LongJump, 5, 10},
        {E::LongJump, 2, 12, "9'11", 0, T::LongJump, 9, 11},
        {E::LongJump, 2, 12, "9'12", 0, T::Refused},
        {E::LongJump, 1, 7, "5'", 0, T::LongJump, 5, 0},
        {E::LongJump, 1, 7, "5", 0, T::LongJump, 5, 0},
        {E::LongJump, 1, 7, "3'0", 0, T::LongJump, 3, 0},
        {E::LongJump, 1, 7, "2'11", 0, T::Refused},
        // Shuttle run: minutes, then the seconds after the colon.
        {E::ShuttleRun, 2, 12, "2:59", 0, T::ShuttleRun, 2, 59},
        {E::ShuttleRun, 2, 12, "3:00", 0, T::Refused},
        {E::ShuttleRun, 1, 12, "0:48", 0, T::ShuttleRun, 0, 48},
        {E::ShuttleRun, 1, 12, "1:05", 0, T::ShuttleRun, 1, 5},
        {E::ShuttleRun, 1, 12, "1:", 0, T::ShuttleRun, 1, 0},
        {E::ShuttleRun, 1, 12, "1:60", 0, T::Refused},
    };
}
