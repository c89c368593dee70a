// A pupil's gender, age and results as people write them in a spreadsheet,
// read into what the Compute Scores screen's fields would hold, so that the
// one lookup scores them: 12 or 12.5 repetitions; a long jump as 5'10",
// 5'10, 5-10, 5 10 or 70in; a shuttle run as 1:05, 65 or 65s seconds (65.3
// with tenths), or the time of day a spreadsheet made of 1:05, as text
// (01:05:00 AM) or as its fraction of the day (0.0451388888888889). A number
// with a point under 10 (1.10) is refused, as minutes.seconds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lookup.h"

// 1 for Girl, G, F, Female or 1; 2 for Boy, B, M, Male or 2 (any case); 0
// otherwise.
int genderOf(std::string_view text);

// 5 to 17, Coll or 18, Meet or 19 (any case), a number rounded as the
// screen rounds it; nothing for anything else.
std::optional<int> ageOf(std::string_view text);

enum class EntryRead {
    Entry,       // `entry` holds the field's text, for the lookup's range test
    OutOfRange,  // a result of the right kind, beyond what any table holds
    NotAResult,  // not a number, or not written as this event's results are
    // A time under 10 written with a point, 1.10, or a lone digit, 1:
    // minutes (and seconds) more likely than seconds; `entry` holds the m:ss
    // it reads as ("1:10", "1:00"), or nothing.
    MinutesWithPoint,
    // A shuttle run faster than any time the printed table lists.
    TooFast,
};
// The fastest shuttle run the printed table lists, in seconds.
int fastestShuttleRunSeconds();
// What a column's header says its bare numbers are: as they are written
// (feet for a lone digit, seconds or minutes by their form), or a long jump
// in inches, a shuttle run in seconds.
enum class ResultUnit { AsWritten, Inches, Seconds };
EntryRead readEntry(ScoredEvent event, std::string_view text, std::string& entry,
                    ResultUnit unit = ResultUnit::AsWritten);
