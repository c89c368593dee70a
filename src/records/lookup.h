// Turning a typed event result into points: the table by event, gender and
// the modified-tables setting, the range test and the whole-number indices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records.h"

// The five scored events, in the order of the Compute Scores rows.
enum class ScoredEvent { SitUps, PushUps, LongJump, PullUps, ShuttleRun };

constexpr int kScoredEvents = 5;

// The table that scores an event: the modified ones for a girl when they are
// in use (the caller decides what "in use" means).
TableId tableForEvent(ScoredEvent event, bool modified);
// The table the lookup takes: a girl's push-ups and pull-ups use the modified
// tables only when modifiedTables is stored as exactly -1.
TableId lookupTable(ScoredEvent event, int gender, const Setting& modifiedTables);

struct Points {
    int16_t points = 0;
    int first = 0;   // repetitions, feet or minutes
    int second = 0;  // inches or seconds; 0 for the one-part events
};

// The points for the measurement text, or nothing when it is out of range.
// Gender (1 or 2) and age (5 to 19) are already valid. Girls' push-ups and
// pull-ups use the modified tables only when modifiedTables is stored as
// exactly -1.
std::optional<Points> lookupPoints(const ScoreTables& tables, ScoredEvent event, int gender, int age,
                                   std::string_view text, const Setting& modifiedTables);

// A typed age as the pupil's age (5 to 19, rounded half to even after the
// range test on the value as read), or nothing when out of range.
std::optional<int> pupilAge(double value);

// The limits panel's two lines for the gender and age steps (blank once the
// pupil is finished; the events take theirs from their table).
constexpr std::string_view kGenderLimits[2] = {"<1>=GIRL     ", "<2>=BOY      "};
constexpr std::string_view kAgeLimits[2] = {"18=College   ", "19=Meet      "};

// The year's award: a total of 250 points or more.
constexpr int kAwardTotal = 250;
constexpr bool earnsAward(int total) { return total >= kAwardTotal; }

// "Girl" for 1, "Boy " for 2, empty otherwise.
std::string genderLabel(int gender);
