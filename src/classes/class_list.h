// A whole class from a spreadsheet's CSV file, scored row by row with the
// lookup of the Compute Scores screen: the columns found by their header
// names, each pupil's gender, age and five results read in the forms people
// type them, and each event's points, the total and the award added to
// every row. Each row is scored and written back as it is read, so that a
// list of any size takes the room of one row; nothing is kept but what the
// one who asks keeps.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "class_columns.h"
#include "csv_reader.h"
#include "ksm.h"
#include "lookup.h"

// A result, gender or age that could not be scored, where it stands.
struct ClassRefusal {
    int line = 0, column = 0;
    std::string message;
    // The cell as a spreadsheet names it, with its column's header: "H2
    // (Shuttle Run)".
    std::string cell;
};

struct ClassPupil {
    int line = 0;      // where the pupil's row starts
    std::string name;  // in UTF-8; empty without a name column
    int gender = 0;    // 1 girl, 2 boy, 0 refused
    int age = 0;       // 5 to 19, 0 refused
    // Each event as the program writes it ("12", "5'10\"", "1:05"); a
    // refused one as it was given, in UTF-8; empty when missing.
    std::array<std::string, kScoredEvents> results;
    std::array<std::optional<int>, kScoredEvents> points;
    std::optional<int> total;  // nothing for a refused row
    std::string missing;       // the events left empty, "push-ups, pull-ups"
    bool refused() const { return !total; }
    // "YES", "NO", or "?" for a refused row; the award needs all five events.
    std::string_view award() const;
};

// What the scoring of a list tells as it goes.
class ClassListListener {
public:
    virtual ~ClassListListener() = default;
    // The scored list, a piece at a time in file order, to be written on.
    virtual void write(std::string_view bytes) = 0;
    // Once, before any row: the events that have no column.
    virtual void noColumn(const std::string& message) = 0;
    virtual void refused(const ClassRefusal& refusal) = 0;
    // What is worth knowing about the list, that refuses nothing: where its
    // header was found, how a gender code is read.
    virtual void notice(const ClassRefusal&) {}
    // Each pupil as scored, and the cells of the name in UTF-8 (good until
    // the next row).
    virtual void pupil(const ClassPupil& pupil, const std::vector<CsvCell>& nameCells) = 0;
};

// Reads, scores and writes back the list: every row with the added columns
// (each event's points, the total, the award and the missing events), in the
// list's own separator, line ends, byte-order mark and bytes; columns of
// those names already in the list are filled again in place. A file that is
// not a class list at all (not CSV, no gender or no age column, a column
// named twice) gives its fault before anything is written; a CSV fault
// further down ends the reading there. A refused row (a result out of range,
// a cell past the header's last name) is told and scored no further.
std::optional<CsvFault> scoreClassList(CsvReader& reader, const ScoreTables& tables, const Setting& modifiedTables,
                                       ClassListListener& listener);

// The two lines of a limits panel trimmed and joined into words:
// "0:44-2:00 Boy, 0:50-2:00 Girl".
std::string panelWords(std::string_view first, std::string_view second);

// A whole list in memory, scored, with everything told kept.
struct ClassList {
    bool byteOrderMark = false;
    bool utf8 = true;  // false: Windows-1252, which the written list keeps
    std::string lineEnd;
    int rows = 0;  // below the header
    std::vector<ClassPupil> pupils;
    std::vector<ClassRefusal> refusals;  // in file order
    std::vector<ClassRefusal> notices;
    std::string noColumn;
    std::string csv;  // the list written back
};
std::optional<CsvFault> scoreClassList(std::string_view text, const ScoreTables& tables, const Setting& modifiedTables,
                                       ClassList& list);

// The header is looked for in this many rows from the top: the first that
// names a gender and an age column.
constexpr int kHeaderSearchRows = 10;

// One row scored on its own as the list scores its rows, for a row that
// changes while the list is open: its cells in UTF-8, under `columns`. A
// blank row is no pupil (false); what is refused is added to `refusals`.
bool scoreClassRow(const CsvRow& row, const ClassColumns& columns, const ScoreTables& tables,
                   const Setting& modifiedTables, ClassPupil& pupil, std::vector<ClassRefusal>& refusals);

// An empty class list: the header row and two example rows.
std::string classTemplate();
