// A whole class from a spreadsheet's CSV file, scored row by row with the
// lookup of the Compute Scores screen: the columns found by their header
// names, each pupil's gender, age and five results read in the forms people
// type them, and each event's points, the total and the award added to
// every row. Nothing is kept: the list lives as long as the run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "ksm.h"
#include "lookup.h"

// A result, gender or age that could not be scored, where it stands.
struct ClassRefusal {
    int line = 0, column = 0;
    std::string message;
};

struct ClassPupil {
    int line = 0;                    // where the pupil's row starts
    std::string name;                // in UTF-8; empty without a name column
    std::vector<CsvCell> nameCells;  // what it is made of, joined by a blank, in UTF-8
    int gender = 0;                  // 1 girl, 2 boy, 0 refused
    int age = 0;                     // 5 to 19, 0 refused
    // Each event as the program writes it ("12", "5'10\"", "1:05"); a
    // refused one as it was given, in UTF-8; empty when missing.
    std::array<std::string, kScoredEvents> results;
    std::array<std::optional<int>, kScoredEvents> points;
    std::optional<int> total;  // nothing for a refused row
    std::string missing;       // the events left empty, "push-ups, pull-ups"
    bool refused() const { return !total; }
    // "YES", "NO", or "?" for a refused row; the award needs all five events.
    std::string award() const;
};

struct ClassList {
    char separator = ',';
    std::string lineEnd = "\n";
    bool byteOrderMark = false;
    bool utf8 = true;                 // false: Windows-1252, which the cells are kept in
    std::vector<std::string> header;  // up to the last name in it
    struct Row {
        std::vector<std::string> cells;
        int pupil = -1;  // index into pupils; -1 for an empty row
    };
    std::vector<Row> rows;
    std::vector<ClassPupil> pupils;
    std::vector<ClassRefusal> refusals;  // in file order
    // The events without a column, said once, or empty.
    std::string noColumn;
};

// Reads and scores the list. A file that is not a class list at all (not
// CSV, no gender or no age column, a column named twice) gives its fault
// and nothing else; a refused row is in `refusals` and scored no further,
// and so is a row with a cell past the header's last name.
std::optional<CsvFault> scoreClassList(std::string_view text, const ScoreTables& tables, int16_t modifiedTables,
                                       ClassList& list);

// The list as it came, every row with the added columns (each event's
// points, the total, the award and the missing events), in the list's own
// separator, line ends and byte-order mark. Columns of those names already
// in the list are filled again in place.
std::string classListCsv(const ClassList& list);

// An empty class list: the header row and two example rows.
std::string classTemplate();
