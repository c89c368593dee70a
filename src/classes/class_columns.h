// Where a class list keeps what is scored: the columns found in its header
// row by the names people head them with, the events that have none, and
// where the columns the scoring adds go when the list is written back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "class_results.h"
#include "csv_reader.h"
#include "lookup.h"

enum ClassColumn { Gender, Age, SitUps, PushUps, LongJump, PullUps, ShuttleRun, Name, FirstName, LastName, kColumns };

constexpr ScoredEvent eventOf(int column) { return static_cast<ScoredEvent>(column - SitUps); }

// The events as a refusal and the Missing column name them.
constexpr std::string_view kEventNames[kScoredEvents] = {"sit-ups", "push-ups", "long jump", "pull-ups", "shuttle run"};

// The columns the scoring adds, in their order: each event's points, the
// total, the award and the events left empty.
constexpr int kAddedColumns = kScoredEvents + 3;
constexpr int kTotalAdded = kScoredEvents, kAwardAdded = kScoredEvents + 1, kMissingAdded = kScoredEvents + 2;

struct ClassColumns {
    std::array<int, kColumns> at{};                 // the cell of each column, -1 for none
    std::array<ResultUnit, kScoredEvents> units{};  // as each event's header gives it
    std::size_t width = 0;                          // cells up to the header's last name
    // The events without a column, said once; empty when each has one.
    std::string noColumn;
    // The header as written back, and for each of its cells the added
    // column it holds (-1: a cell of the list's own). Added columns of
    // those names already in the list are filled in place.
    std::vector<std::string> header;
    std::vector<int> added;
};

// The columns of the header row, or a fault for a column named twice or a
// list without a gender or an age column.
std::optional<CsvFault> findClassColumns(const CsvRow& header, ClassColumns& columns);
