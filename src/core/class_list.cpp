// Scoring a class list: finding its columns, reading and looking up every
// pupil's results, and writing the list back with the added columns.
#include "class_list.h"

#include <cctype>

#include "class_results.h"
#include "measurement_label.h"
#include "shown_text.h"
#include "windows_1252.h"

namespace {

// The columns read from a list, by the header name they are known by once
// case, blanks, hyphens, underscores, dots and anything in brackets are left
// out, with a unit after it or not ("Long Jump (ft-in)", "Shuttle Run sec").
enum Column { Gender, Age, SitUps, PushUps, LongJump, PullUps, ShuttleRun, Name, FirstName, LastName, kColumns };
// Indexed by Column, so the rows stand in its order. The spellings are in the form `normalised`
// gives, lower case without blanks or hyphens; one written otherwise would never match. The first
// of each row is also the name that the faults in `findColumns` show.
const std::vector<std::string_view> kColumnNames[kColumns] = {
    {"gender", "sex"},
    {"age"},
    {"situps", "situp", "curlups", "curlup"},
    {"pushups", "pushup", "pressups", "pressup"},
    {"longjump", "standinglongjump", "broadjump", "standingbroadjump"},
    {"pullups", "pullup", "chinups", "chinup"},
    {"shuttlerun", "shuttle", "300yardshuttlerun", "300ydshuttlerun", "300yardshuttle", "300ydshuttle"},
    {"name", "studentname", "pupilname", "student", "pupil"},
    {"firstname", "givenname"},
    {"lastname", "surname", "familyname"},
};
// Units people write after an event's name.
constexpr std::string_view kUnits[] = {"reps",
                                       "repetitions",
                                       "count",
                                       "number",
                                       "ft",
                                       "feet",
                                       "in",
                                       "inches",
                                       "ftin",
                                       "feetinches",
                                       "feetandinches",
                                       "'\"",
                                       "s",
                                       "sec",
                                       "secs",
                                       "seconds",
                                       "time",
                                       "mss",
                                       "m:ss",
                                       "mmss",
                                       "mm:ss",
                                       "minsec",
                                       "minsecs",
                                       "minutesseconds",
                                       "minutesandseconds"};

// Both texts belong to one event: the name goes into refusals and the missing list, the points
// header into the written list and the test for columns already added.
struct EventText {
    std::string_view name;    // in a refusal
    std::string_view points;  // the added column's header
};
// Read both by Column less SitUps and by ScoredEvent, so the three orders must agree.
constexpr EventText kEvents[kScoredEvents] = {
    {"sit-ups", "Sit-Ups Points"},   {"push-ups", "Push-Ups Points"},       {"long jump", "Long-Jump Points"},
    {"pull-ups", "Pull-Ups Points"}, {"shuttle run", "Shuttle-Run Points"},
};
constexpr std::string_view kTotalHeader = "Total", kAwardHeader = "Award", kMissingHeader = "Missing";

// "Long Jump (ft-in)" becomes "longjump" and "Shuttle Run m:ss" becomes "shuttlerunm:ss": a colon
// is kept because some units have one. A bracket never closed drops the rest of the header.
std::string normalised(std::string_view header) {
    std::string out;
    int bracketed = 0;
    for (char c : header) {
        // Counted before the test below, so that the opening bracket itself is left out.
        bracketed += c == '(' || c == '[' || c == '{';
        if (bracketed == 0 && c != ' ' && c != '\t' && c != '-' && c != '_' && c != '.' && c != '/')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Counted down only after the test, so that the closing bracket is left out too. The count
        // never falls below 0, so a stray closing bracket does not upset what follows.
        bracketed -= bracketed > 0 && (c == ')' || c == ']' || c == '}');
    }
    return out;
}

// Whether a normalised header names the column: its name, and for an event
// a unit after it.
bool names(std::string_view header, int column, std::string_view known) {
    // What follows the known name must be nothing or exactly one of the units: "longjumpftin"
    // leaves "ftin" and matches, while "situpspoints" leaves "points" and does not, so a points
    // column is not read as results.
    if (!header.starts_with(known)) return false;
    const std::string_view unit = header.substr(known.size());
    if (unit.empty()) return true;
    // Without this, a "Student Number" column would be taken for the pupil's name, as "student"
    // with the unit "number" after it.
    if (column < SitUps || column > ShuttleRun) return false;
    for (std::string_view u : kUnits)
        if (unit == u) return true;
    return false;
}

// Holds only while ScoredEvent numbers the events from 0 in the order of Column; the result also
// serves as an index into `kEvents`, the points and the results.
ScoredEvent eventOf(int column) { return static_cast<ScoredEvent>(column - SitUps); }

std::string quoted(std::string_view text) { return "\"" + shownText(text, 40) + "\""; }

// The limits panel's lines for a step, trimmed and joined.
std::string panelWords(std::string_view first, std::string_view second) {
    auto trimmed = [](std::string_view s) {
        while (s.ends_with(' ')) s.remove_suffix(1);
        return std::string(s);
    };
    std::string out = trimmed(first);
    // A second line of nothing but blanks adds no comma.
    if (!trimmed(second).empty()) out += ", " + trimmed(second);
    return out;
}

const std::string kGenderWords = panelWords(kGenderLimits[0], kGenderLimits[1]) + " (or Girl or Boy, G or B, F or M)";
const std::string kAgeWords = "5-17, " + panelWords(kAgeLimits[0], kAgeLimits[1]) + " (or Coll, Meet)";

// What a limits panel's hint leaves out: the lookup takes every
// measurement from the table's first cell to its last.
std::string accepted(const TableShape& shape) {
    return " (accepted " + measurementLabel(shape, shape.low) + "-" + measurementLabel(shape, shape.high) + ")";
}

// The column a normalised header names, or -1.
int columnOf(std::string_view name) {
    // The first match in Column order is taken.
    for (int c = 0; c < kColumns; ++c)
        for (std::string_view known : kColumnNames[c])
            if (names(name, c, known)) return c;
    return -1;
}

bool isAddedColumn(std::string_view name) {
    // The added headers go through `normalised` as well, so "sit-ups points" is known in whatever
    // case and spacing it comes back.
    for (const EventText& e : kEvents)
        if (name == normalised(e.points)) return true;
    return name == normalised(kTotalHeader) || name == normalised(kAwardHeader) || name == normalised(kMissingHeader);
}

// Where each known column stands, or a fault for a column named twice; the
// events without a column are said in `list.noColumn`, with the headers
// that were of no use.
std::optional<CsvFault> findColumns(const CsvRow& header, std::array<int, kColumns>& at, ClassList& list) {
    // -1 stands for a column the list does not have; `cell` turns it into a null pointer.
    at.fill(-1);
    std::string unused;
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        const std::string name = normalised(header.cells[i].text);
        const int c = columnOf(name);
        if (c < 0) {
            // Columns this program adds are not called unused, so a list already scored can be
            // scored again without a word about them.
            if (!name.empty() && !isAddedColumn(name))
                unused += (unused.empty() ? "\"" : ", \"") + shownText(header.cells[i].text, 40) + "\"";
            continue;
        }
        // Different headers can come to the same column, as "Sit-Ups" and "Curl-Ups" do. The list
        // is stopped there rather than one of them chosen. Column numbers in the message count
        // from 1.
        if (at[c] >= 0)
            return CsvFault{header.cells[i].line, header.cells[i].column,
                            "a second column for " + std::string(kColumnNames[c][0]) + "; the first is column " +
                                std::to_string(at[c] + 1)};
        at[c] = static_cast<int>(i);
    }
    // Only these two are required, since no result can be looked up without them; an absent event
    // merely counts as missing.
    for (int c : {Gender, Age})
        if (at[c] < 0)
            return CsvFault{1, 1,
                            "this is not a class list: no column is headed " + std::string(kColumnNames[c][0]) +
                                "; the header row names the columns gender, age, sit-ups, push-ups, long jump, "
                                "pull-ups and shuttle run (`ksm --class-template` writes one)"};
    std::string events;
    for (int c = SitUps; c <= ShuttleRun; ++c)
        if (at[c] < 0) events += (events.empty() ? "" : ", ") + std::string(kEvents[c - SitUps].name);
    // Unused headers are named only when an event lacks its column, since one of them may be that
    // event under a name not known here.
    if (!events.empty())
        list.noColumn = "no column for " + events + ", left missing for every pupil; " +
                        (unused.empty() ? "every header is in use" : "headers not used: " + unused);
    return std::nullopt;
}

// Scores one row at a time. It holds references only, so the tables, the column places and the
// list must outlive it, and the list's `header` and `utf8` must be set before the first row: both
// are read while scoring.
struct RowScorer {
    const ScoreTables& tables;
    int16_t modifiedTables;
    const std::array<int, kColumns>& at;
    ClassList& list;

    const CsvCell* cell(const CsvRow& row, int column) const {
        // A row shorter than its header gives null just as an absent column does, so callers treat
        // both as a missing cell.
        const int i = at[column];
        return i >= 0 && i < static_cast<int>(row.cells.size()) ? &row.cells[static_cast<std::size_t>(i)] : nullptr;
    }

    // A cell's text in UTF-8, whatever the list's encoding.
    std::string text(const CsvCell& c) const { return list.utf8 ? c.text : utf8FromWindows1252(c.text); }

    void refuse(const CsvRow& row, const CsvCell* c, const std::string& message) {
        // With no cell to point at, the refusal points at the end of the row.
        list.refusals.push_back(c ? ClassRefusal{c->line, c->column, message}
                                  : ClassRefusal{row.endLine, row.endColumn, message});
    }

    // Gender and age; false when either is refused.
    bool readPupil(const CsvRow& row, ClassPupil& pupil) {
        const CsvCell* g = cell(row, Gender);
        const CsvCell* a = cell(row, Age);
        // 0 stands for a gender or an age that is missing or could not be read.
        pupil.gender = g ? genderOf(g->text) : 0;
        pupil.age = a ? ageOf(a->text).value_or(0) : 0;
        auto what = [](const CsvCell* c, std::string_view name) {
            return !c || c->text.empty() ? "the " + std::string(name) + " is missing"
                                         : std::string(name) + " " + quoted(c->text) + " is refused";
        };
        // Both are checked before returning, so a row wrong in both gets two refusals in one run.
        if (pupil.gender == 0) refuse(row, g, what(g, "gender") + "; limits: " + kGenderWords);
        if (pupil.age == 0) refuse(row, a, what(a, "age") + "; limits: " + kAgeWords);
        return pupil.gender != 0 && pupil.age != 0;
    }

    void readName(const CsvRow& row, ClassPupil& pupil) const {
        // A name column wins over first and last names, even when its cell in this row is empty.
        if (const CsvCell* n = cell(row, Name)) {
            pupil.nameCells = {*n};
        } else if (const CsvCell* first = cell(row, FirstName)) {
            pupil.nameCells = {*first};
            const CsvCell* last = cell(row, LastName);
            if (last && !last->text.empty()) pupil.nameCells.push_back(*last);
        } else if (const CsvCell* last = cell(row, LastName)) {
            pupil.nameCells = {*last};
        }
        for (CsvCell& c : pupil.nameCells) {
            // The cells are the pupil's own copies, so turning them into UTF-8 leaves the row as
            // it was read. An empty first name puts no blank before the last.
            c.text = text(c);
            pupil.name += (pupil.name.empty() ? "" : " ") + c.text;
        }
    }

    // A cell past the header's last: the cells no longer stand under their
    // headers, most likely after a decimal comma in a comma-separated file.
    const CsvCell* cellBeyondHeader(const CsvRow& row) const {
        // The header's width here is without its trailing empty names. Under 8 names, an unquoted
        // "4,5" pushes the later cells one place on, and a filled last one lands ninth and is
        // found. Empty cells out there are let pass.
        for (std::size_t i = list.header.size(); i < row.cells.size(); ++i)
            if (!row.cells[i].text.empty()) return &row.cells[i];
        return nullptr;
    }

    std::string refusal(std::size_t e, const CsvCell& result, EntryRead read, const std::string& hint,
                        const TableShape& shape) const {
        // An entry that was read but has no place in the table gets the plain " is refused";
        // `hint` is used only for minutes written with a point.
        std::string why = read == EntryRead::NotAResult         ? " is not a result"
                          : read != EntryRead::MinutesWithPoint ? " is refused"
                          : hint.empty() ? " is refused: write minutes and seconds with a colon, 1:05, or the seconds"
                                         : " is refused: write " + hint + " for minutes and seconds";
        return std::string(kEvents[e].name) + " " + quoted(result.text) + why +
               "; limits: " + panelWords(shape.limits[0], shape.limits[1]) + accepted(shape);
    }

    void score(const CsvRow& row, ClassPupil& pupil) {
        // Read before anything can be refused, so that a refused row still carries its pupil's
        // name.
        readName(row, pupil);
        if (const CsvCell* beyond = cellBeyondHeader(row)) {
            refuse(row, beyond,
                   "more cells than the header: a decimal comma? " + quoted(beyond->text) +
                       " has no column, and the row is not scored");
            // Gender and age are read here without `readPupil`, so that the row gets the one
            // refusal and no others resting on shifted cells. Results stay as typed, and points
            // and total stay unset.
            pupil.gender = genderOf(cell(row, Gender) ? cell(row, Gender)->text : "");
            pupil.age = cell(row, Age) ? ageOf(cell(row, Age)->text).value_or(0) : 0;
            for (int c = SitUps; c <= ShuttleRun; ++c)
                if (const CsvCell* result = cell(row, c))
                    pupil.results[static_cast<std::size_t>(c - SitUps)] = text(*result);
            return;
        }
        const bool known = readPupil(row, pupil);
        bool refused = !known;
        int total = 0;
        // The loop runs even when gender or age was refused, to gather the missing events and the
        // results as typed; only the lookup is skipped then.
        for (int c = SitUps; c <= ShuttleRun; ++c) {
            const ScoredEvent event = eventOf(c);
            const std::size_t e = static_cast<std::size_t>(event);
            const CsvCell* result = cell(row, c);
            // A missing event is no refusal: the row still gets a total from its other events.
            if (!result || result->text.empty()) {
                pupil.missing += (pupil.missing.empty() ? "" : ", ") + std::string(kEvents[e].name);
                continue;
            }
            pupil.results[e] = text(*result);
            if (!known) continue;
            const TableShape& shape = tableShape(lookupTable(event, pupil.gender, modifiedTables));
            std::string entry;
            EntryRead read = readEntry(event, pupil.results[e], entry);
            std::optional<Points> found;
            if (read == EntryRead::Entry)
                found = lookupPoints(tables, event, pupil.gender, pupil.age, entry, modifiedTables);
            // Empty both when the text could not be read as an entry and when the lookup found
            // nothing for it; the other events are still scored.
            if (!found) {
                refused = true;
                refuse(row, result, refusal(e, *result, read, entry, shape));
                continue;
            }
            // Replaces the typed text with the measurement found. The pair becomes one count of
            // the smaller unit: with 12 to the larger, 5 and 10 give 70.
            pupil.results[e] = measurementLabel(shape, found->first * shape.unitsPerMajor() + found->second);
            pupil.points[e] = found->points;
            total += found->points;
        }
        // One refused result leaves the total unset, though the points of the others stand. A
        // known pupil with no results at all totals 0.
        if (!refused) pupil.total = total;
    }
};

bool blank(const CsvRow& row) {
    for (const CsvCell& c : row.cells)
        if (!c.text.empty()) return false;
    return true;
}

std::string joinedRow(const std::vector<std::string>& cells, char separator) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += (i ? std::string(1, separator) : "") + csvCell(cells[i], separator);
    return out;
}

}  // namespace

std::string ClassPupil::award() const {
    // Comes first because `total` is read below without a check: it must be set wherever
    // `refused()` is false. An award also needs every event, so a high total with one missing is
    // still "NO".
    if (refused()) return "?";
    return missing.empty() && earnsAward(*total) ? "YES" : "NO";
}

// The header settles the columns, then each row is copied and, unless blank, scored. On a fault
// the list comes back empty, never half filled.
std::optional<CsvFault> scoreClassList(std::string_view text, const ScoreTables& tables, int16_t modifiedTables,
                                       ClassList& list) {
    list = ClassList{};
    CsvReader reader(text);
    CsvRow row;
    if (!reader.next(row))
        return reader.fault().value_or(CsvFault{1, 1, "the file is empty; it should begin with the header row"});
    // Kept so that `classListCsv` can write the list back in the form it came in; `utf8` also
    // decides how the scorer reads the cells.
    list.separator = reader.separator();
    list.lineEnd = reader.lineEnd();
    list.byteOrderMark = reader.byteOrderMark();
    list.utf8 = reader.utf8();
    std::array<int, kColumns> at{};
    if (std::optional<CsvFault> fault = findColumns(row, at, list)) {
        list = ClassList{};
        return fault;
    }
    // Up to its last name: a spreadsheet writes every row as wide as its widest.
    std::size_t width = row.cells.size();
    while (width > 0 && row.cells[width - 1].text.empty()) --width;
    // Empty names between others are kept, so that cells still stand under their headers.
    for (std::size_t i = 0; i < width; ++i) list.header.push_back(row.cells[i].text);

    RowScorer scorer{tables, modifiedTables, at, list};
    while (reader.next(row)) {
        ClassList::Row out;
        // Copied as read, not turned into UTF-8, so the list is written back in its own encoding.
        for (const CsvCell& c : row.cells) out.cells.push_back(c.text);
        if (!blank(row)) {
            ClassPupil pupil;
            pupil.line = row.line;
            scorer.score(row, pupil);
            // The pupil's index is the count before the pupil is added: 0 for the first. Blank
            // rows get none, so rows and pupils do not share their numbering.
            out.pupil = static_cast<int>(list.pupils.size());
            list.pupils.push_back(std::move(pupil));
        }
        list.rows.push_back(std::move(out));
    }
    // `next` also ends the loop on a fault, so the end of the rows alone does not mean the list
    // was read whole.
    if (reader.fault()) {
        list = ClassList{};
        return reader.fault();
    }
    return std::nullopt;
}

// Rows come out in the order read, blank ones included, with the same separator and line end.
std::string classListCsv(const ClassList& list) {
    // The added columns: where the list already has one of that name, there.
    std::vector<std::string> header = list.header;
    const std::size_t width = header.size();
    std::vector<std::string_view> added;
    for (const EventText& e : kEvents) added.push_back(e.points);
    added.insert(added.end(), {kTotalHeader, kAwardHeader, kMissingHeader});
    std::vector<std::size_t> place;
    for (std::string_view name : added) {
        std::size_t i = 0;
        while (i < width && normalised(header[i]) != normalised(name)) ++i;
        // The search covers only the list's own headers. With 8 of them and none added before, the
        // new columns take places 8 to 15; a list that already has "Total" gets its total there,
        // over the old one.
        if (i == width) {
            i = header.size();
            header.emplace_back(name);
        }
        place.push_back(i);
    }

    std::string out = list.byteOrderMark ? "\xef\xbb\xbf" : "";
    out += joinedRow(header, list.separator) + list.lineEnd;
    for (const ClassList::Row& row : list.rows) {
        std::vector<std::string> cells = row.cells;
        // Cells past the header's width stay after the added columns.
        std::vector<std::string> beyond;
        // Saved before the resize below, which would cut them off. It also pads a short row, so
        // that each place can be written to.
        if (cells.size() > width) beyond.assign(cells.begin() + static_cast<long>(width), cells.end());
        while (!beyond.empty() && beyond.back().empty()) beyond.pop_back();
        cells.resize(header.size());
        if (row.pupil >= 0) {
            const ClassPupil& p = list.pupils[static_cast<std::size_t>(row.pupil)];
            std::vector<std::string> values;
            // The values must follow the order of `added`: the points by event, then total, award
            // and missing.
            for (const std::optional<int>& points : p.points) values.push_back(points ? std::to_string(*points) : "");
            values.push_back(p.total ? std::to_string(*p.total) : "");
            values.push_back(p.award());
            values.push_back(p.missing);
            for (std::size_t k = 0; k < place.size(); ++k) cells[place[k]] = values[k];
        } else {
            // A row without a pupil loses whatever stood in the added columns, so no old score is
            // left in it.
            for (std::size_t k : place) cells[k].clear();
        }
        cells.insert(cells.end(), beyond.begin(), beyond.end());
        out += joinedRow(cells, list.separator) + list.lineEnd;
    }
    return out;
}

std::string classTemplate() {
    // The girl's long jump is quoted with its inch mark doubled, as CSV asks, and reads as 4'8";
    // the boy's 5-10 shows the form that needs no quotes.
    return std::string("Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n") +
           "Example Girl,Girl,10,24,10,\"4'8\"\"\",3,1:05\n" + "Example Boy,Boy,12,40,15,5-10,8,0:58\n";
}
