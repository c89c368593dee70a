// One description of each of the seven point tables: which table, whether it
// has a gender index, how its measurement is written, the range of its cells,
// the editor's walk through them, and the texts that name it on the screens
// and the printouts. Everything that needs a table's shape reads it here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The tables in menu order, which is also their order in the data tail.
enum class TableId { SitUps, PushUps, LongJump, PullUps, ShuttleRun, ModPushUps, ModPullUps };
constexpr int kTableCount = 7;

// How a measurement is written. Two-part measurements are kept in their
// smaller unit (inches, seconds), so a cell index is always a difference.
enum class Measure { Count, FeetInches, MinutesSeconds };

constexpr int kInchesPerFoot = 12, kSecondsPerMinute = 60;

struct TableShape {
    TableId table;
    bool gendered;  // false: one table by age alone, which serves girls
    Measure measure;
    // The measurements of the first and the last cell, in the smaller unit
    // (repetitions, inches, seconds). The cell of measurement m is m - low.
    int low, high;
    // The editor's walk through an age: from first towards last by step;
    // Up stays at upStop and Down at downStop.
    int first, last, step;
    int upStop, downStop;
    // PgDn lowers the measurement by this much as well, never below low.
    int pageDownDrop = 0;

    std::string_view menuText;     // the table menu's item
    std::string_view editorTitle;  // over the table-maintenance frame
    std::string_view editorLabel;  // heads the measurement cell
    int measureColumn;             // where the editor prints the measurement
    int measureBlanks;             // blanks after it, to wipe a longer one
    std::string_view printTitle;   // heads the printout, before the gender and age
    int printTitleColumn;          // where the printout's title starts
    std::string_view printItem;    // the tables print menu's item
    // The two lines of the Compute Scores limits panel.
    std::array<std::string_view, 2> limits;

    constexpr int cells() const { return high - low + 1; }
    constexpr int index(int measurement) const { return measurement - low; }
    // Units of the second part in one of the first (1 for a count).
    constexpr int unitsPerMajor() const {
        return measure == Measure::FeetInches       ? kInchesPerFoot
               : measure == Measure::MinutesSeconds ? kSecondsPerMinute
                                                    : 1;
    }
};

constexpr std::string_view kNoLimit = "             ";

constexpr std::array<TableShape, kTableCount> kTableShapes{{
    {.table = TableId::SitUps,
     .gendered = true,
     .measure = Measure::Count,
     .low = 2,
     .high = 101,
     .first = 2,
     .last = 101,
     .step = 1,
     .upStop = 101,
     .downStop = 2,
     .menuText = "Sit-Ups",
     .editorTitle = "     SIT-UPS TABLE",
     .editorLabel = "  REPS  ",
     .measureColumn = 46,
     .measureBlanks = 2,
     .printTitle = "SIT-UPS TABLE - ",
     .printTitleColumn = 30,
     .printItem = "Sit-Ups",
     .limits = {"Boys=3-101   ", "Girls=2-100  "}},
    {.table = TableId::PushUps,
     .gendered = true,
     .measure = Measure::Count,
     .low = 1,
     .high = 60,
     .first = 1,
     .last = 60,
     .step = 1,
     .upStop = 60,
     .downStop = 1,
     .menuText = "Push-Ups",
     .editorTitle = "    PUSH-UPS TABLE",
     .editorLabel = "  REPS  ",
     .measureColumn = 46,
     .measureBlanks = 1,
     .printTitle = "PUSH-UPS TABLE - ",
     .printTitleColumn = 30,
     .printItem = "Push-Ups",
     .limits = {"1-60 Reps    ", kNoLimit}},
    {.table = TableId::LongJump,
     .gendered = true,
     .measure = Measure::FeetInches,
     .low = 3 * 12,
     .high = 9 * 12 + 11,
     .first = 3 * 12,
     .last = 9 * 12 + 11,
     .step = 1,
     .upStop = 9 * 12 + 11,
     .downStop = 3 * 12,
     .pageDownDrop = kInchesPerFoot,
     .menuText = "Long-Jump",
     .editorTitle = "    LONGJUMP TABLE",
     .editorLabel = "DISTANCE",
     .measureColumn = 45,
     .measureBlanks = 1,
     .printTitle = "STANDING LONG JUMP TABLE - ",
     .printTitleColumn = 25,
     .printItem = "Standing Long Jump",
     .limits = {"3'0\"-9'10\"   ", kNoLimit}},
    {.table = TableId::PullUps,
     .gendered = true,
     .measure = Measure::Count,
     .low = 1,
     .high = 36,
     .first = 1,
     .last = 36,
     .step = 1,
     .upStop = 36,
     .downStop = 1,
     .menuText = "Pull-Ups",
     .editorTitle = "    PULL-UPS TABLE",
     .editorLabel = "  REPS  ",
     .measureColumn = 46,
     .measureBlanks = 1,
     .printTitle = "PULL-UPS TABLE - ",
     .printTitleColumn = 30,
     .printItem = "Pull-Ups",
     .limits = {"1-36 Reps    ", kNoLimit}},
    // Cells run to 2:59, but the editor walks from 2:00 down to 0:00 and its
    // Down key stops at 0:44, the fastest published time.
    {.table = TableId::ShuttleRun,
     .gendered = true,
     .measure = Measure::MinutesSeconds,
     .low = 0,
     .high = 2 * 60 + 59,
     .first = 2 * 60,
     .last = 0,
     .step = -1,
     .upStop = 2 * 60,
     .downStop = 44,
     .menuText = "Shuttle-Run",
     .editorTitle = "   SHUTTLE RUN TABLE",
     .editorLabel = "  TIME  ",
     .measureColumn = 45,
     .measureBlanks = 2,
     .printTitle = "SHUTTLE RUN TABLE - ",
     .printTitleColumn = 28,
     .printItem = "Shuttle Run",
     .limits = {"0:44-2:00Boy ", "0:50-2:00Girl"}},
    {.table = TableId::ModPushUps,
     .gendered = false,
     .measure = Measure::Count,
     .low = 4,
     .high = 150,
     .first = 4,
     .last = 150,
     .step = 1,
     .upStop = 150,
     .downStop = 4,
     .menuText = "Mod Push-Ups",
     .editorTitle = "  MOD PUSH-UPS TABLE",
     .editorLabel = "  REPS  ",
     .measureColumn = 46,
     .measureBlanks = 2,
     .printTitle = "MODIFIED PUSH-UPS TABLE - ",
     .printTitleColumn = 25,
     .printItem = "Modified Push-Ups",
     .limits = {"4-150 Reps   ", kNoLimit}},
    {.table = TableId::ModPullUps,
     .gendered = false,
     .measure = Measure::Count,
     .low = 1,
     .high = 145,
     .first = 1,
     .last = 145,
     .step = 1,
     .upStop = 145,
     .downStop = 1,
     .menuText = "Mod Pull-Ups",
     .editorTitle = "  MOD PULL-UPS TABLE",
     .editorLabel = "  REPS  ",
     .measureColumn = 46,
     .measureBlanks = 2,
     .printTitle = "MODIFIED PULL-UPS TABLE - ",
     .printTitleColumn = 25,
     .printItem = "Modified Pull-Ups",
     .limits = {"1-145 Reps   ", kNoLimit}},
}};

constexpr const TableShape& tableShape(TableId table) { return kTableShapes[static_cast<std::size_t>(table)]; }

constexpr bool shapesInOrder() {
    for (int i = 0; i < kTableCount; ++i)
        if (static_cast<int>(kTableShapes[i].table) != i) return false;
    return true;
}
static_assert(shapesInOrder(), "kTableShapes is indexed by TableId");
