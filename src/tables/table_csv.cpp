// Writing and reading the point tables as CSV.
#include "table_csv.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "measurement_label.h"
#include "shown_text.h"

namespace {

// Three key columns and fifteen point columns, 5 to 17, Coll and Meet, make 18. RowReader::read
// indexes its cells by these numbers and checkWidth holds each row to them, so a new key column
// has to be added here, in headerNames and in tablesToCsv together.
constexpr int kKeyColumns = 3;  // table, gender, measurement
constexpr int kColumns = kKeyColumns + kAges;

std::string ageLabel(int age) {
    if (age == kCollegeAge) return "Coll";
    if (age == kMeetAge) return "Meet";
    return std::to_string(age);
}

std::string genderName(int gender) { return gender == kGirl ? "Girl" : "Boy"; }

// The lists are static because an initializer_list only points at its elements: returned from an
// ordinary local, it would refer to an array that ended with the call.
std::initializer_list<int> gendersOf(const TableShape& shape) {
    static constexpr std::initializer_list<int> both = {kGirl, kBoy}, girls = {kGirl};
    return shape.gendered ? both : girls;
}

// Both tablesToCsv and checkHeader take the names from here, so the header that is written is the
// one demanded on reading.
std::vector<std::string> headerNames() {
    std::vector<std::string> names = {"table", "gender", "measurement"};
    for (int age = kFirstAge; age <= kLastAge; ++age) names.push_back(ageLabel(age));
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

// "12", "012" and "-5" are whole numbers; "+5", "7.5", "", "-" and "1e2" are
// not. Only the points a cell can be given are taken.
std::optional<int16_t> wholePoints(std::string_view text) {
    // The sign is taken off first, so the digit test that follows refuses a second one, and a lone
    // "-" is left empty and refused too.
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Leading zeros don't count towards the length: "0012" has two digits that matter and gives
    // 12, while "000" and "-0" have none and give 0.
    std::size_t digits = text.find_first_not_of('0');
    if (digits == std::string_view::npos) return 0;
    // At most three digits reach std::stoi, so it cannot overflow however long the field is.
    if (text.size() - digits > 3) return std::nullopt;
    int value = std::stoi(std::string(text.substr(digits))) * (negative ? -1 : 1);
    if (value > kMostPoints || value < kLeastPoints) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::string quoted(std::string_view text) { return "\"" + shownText(text) + "\""; }

std::string tableNames() {
    std::string out;
    for (const TableShape& shape : kTableShapes) out += (out.empty() ? "" : ", ") + std::string(shape.menuText);
    return out;
}

std::string rowName(const TableShape& shape, int gender, int measurement) {
    return std::string(shape.menuText) + ", " + genderName(gender) + ", " + measurementLabel(shape, measurement);
}

// Reads the rows after the header into `tables`; remembers on which line each
// row stood, to find the rows that come twice or not at all.
class RowReader {
public:
    // The labels come from measurementLabel, as in tablesToCsv, so a measurement is recognised by
    // exactly the text an export gives it.
    RowReader() {
        for (const TableShape& shape : kTableShapes) {
            auto& labels = measurements_[static_cast<std::size_t>(shape.table)];
            for (int m = shape.low; m <= shape.high; ++m) labels[measurementLabel(shape, m)] = m;
        }
    }

    // Expects a row that checkWidth has passed, since the cells are indexed without a check.
    // Returns nothing when the row is good. The points go into `tables` as they are read, so a
    // fault in a late column leaves the earlier ones stored; the caller therefore passes a copy.
    std::optional<CsvFault> read(const std::vector<CsvCell>& fields, int line, ScoreTables& tables) {
        auto fault = [](const CsvCell& f, const std::string& message) { return CsvFault{f.line, f.column, message}; };
        const TableShape* shape = nullptr;
        for (const TableShape& s : kTableShapes)
            if (fields[0].text == s.menuText) shape = &s;
        if (!shape)
            return fault(fields[0],
                         "no table is called " + quoted(fields[0].text) + "; the tables are " + tableNames());

        const std::string_view genderText = fields[1].text;
        // 0 marks a text that is neither gender. The girls-only test comes before the general one,
        // so that Boy or a misspelling in such a table gets the message that names the table.
        int gender = genderText == "Girl" ? kGirl : genderText == "Boy" ? kBoy : 0;
        if (!shape->gendered && gender != kGirl)
            return fault(fields[1], "the " + std::string(shape->menuText) +
                                        " table is for girls: the gender is Girl, not " + quoted(genderText));
        if (gender == 0) return fault(fields[1], "the gender is Girl or Boy, not " + quoted(genderText));

        const auto& labels = measurements_[static_cast<std::size_t>(shape->table)];
        auto found = labels.find(fields[2].text);
        // A spreadsheet may have taken a time for a time of day.
        std::optional<std::string> typed = typedMinutesSeconds(fields[2].text);
        // The text as it stands is tried first; only a table measured in minutes and seconds falls
        // back on the converted time, as when a spreadsheet has made "01:05:00 AM" of 1:05.
        if (found == labels.end() && shape->measure == Measure::MinutesSeconds && typed) found = labels.find(*typed);
        if (found == labels.end())
            return fault(fields[2], quoted(fields[2].text) + " is not a measurement of the " +
                                        std::string(shape->menuText) + " table, which runs from " +
                                        measurementLabel(*shape, shape->low) + " to " +
                                        measurementLabel(*shape, shape->high));
        const int measurement = found->second;

        // Indexing the map adds a 0 for a row not met before, and no line is numbered 0, so 0
        // means new. The key holds the measurement found, not its text, so 1:05 and "01:05:00 AM"
        // count as the same row.
        int& seenOn = seen_[{shape->table, gender, measurement}];
        if (seenOn != 0)
            return fault(fields[0], "the row for " + rowName(*shape, gender, measurement) +
                                        " comes twice; it is on line " + std::to_string(seenOn) + " too");
        seenOn = line;

        for (int age = kFirstAge; age <= kLastAge; ++age) {
            // Age 5 is cell 3 + 5 - 5 = 3, just after the keys, and Meet, age 19, is cell 17, the
            // last.
            const CsvCell& f = fields[kKeyColumns + age - kFirstAge];
            std::optional<int16_t> points = wholePoints(f.text);
            if (!points)
                return fault(f, "the points for " + ageLabel(age) + " are " + quoted(f.text) +
                                    "; points are a whole number from " + std::to_string(kLeastPoints) + " to " +
                                    std::to_string(kMostPoints));
            tables.cell(shape->table, gender, age, measurement) = *points;
        }
        return std::nullopt;
    }

    // The first row no line held, reported at the end of the file.
    std::optional<CsvFault> missing(int endLine) const {
        // Only an absent row reaches absent++, and only the first of them is named: with three
        // absent the message names one and adds "and 2 more".
        int absent = 0;
        std::string first;
        for (const TableShape& shape : kTableShapes)
            for (int gender : gendersOf(shape))
                for (int m = shape.low; m <= shape.high; ++m)
                    if (!seen_.contains({shape.table, gender, m}) && absent++ == 0) first = rowName(shape, gender, m);
        if (absent == 0) return std::nullopt;
        std::string more = absent > 1 ? " and " + std::to_string(absent - 1) + " more" : "";
        return CsvFault{endLine, 1, "the file ends without the row for " + first + more};
    }

private:
    // One map for each table, as the same label can stand in several: 7 is a row of both Sit-Ups
    // and Pull-Ups. std::less<> lets find compare other string types without building a
    // std::string.
    std::array<std::map<std::string, int, std::less<>>, kTableCount> measurements_;
    // The line on which each row was found, by table, gender and measurement.
    std::map<std::tuple<TableId, int, int>, int> seen_;
};

// Names are compared before the columns are counted, so a file that starts straight with a row of
// points is faulted at its first cell, not for its width.
std::optional<CsvFault> checkHeader(const CsvRow& row) {
    const std::vector<std::string> names = headerNames();
    const std::vector<CsvCell>& fields = row.cells;
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i)
        if (fields[i].text != names[i])
            return CsvFault{fields[i].line, fields[i].column,
                            "the header reads " + quoted(fields[i].text) + " where it should read \"" + names[i] +
                                "\"; the header is " + joined(names)};
    if (fields.size() < names.size())
        return CsvFault{row.endLine, row.endColumn,
                        "the header ends after " + std::to_string(fields.size()) + " columns; it is " + joined(names)};
    if (fields.size() > names.size())
        return CsvFault{fields[names.size()].line, fields[names.size()].column,
                        "the header has a column after \"Meet\""};
    return std::nullopt;
}

std::optional<CsvFault> checkWidth(const CsvRow& row) {
    if (row.empty) return CsvFault{row.line, 1, "an empty line; every line after the header is a row"};
    if (row.cells.size() < kColumns)
        return CsvFault{row.endLine, row.endColumn,
                        "the row ends after " + std::to_string(row.cells.size()) + " columns; a row has " +
                            std::to_string(kColumns) + ": table, gender, measurement and the points for 5 to Meet"};
    // Cells count from 0, so cells[kColumns] is the first one too many.
    if (row.cells.size() > kColumns)
        return CsvFault{row.cells[kColumns].line, row.cells[kColumns].column, "a column after the points for Meet"};
    return std::nullopt;
}

}  // namespace

std::string tablesToCsv(const ScoreTables& tables) {
    std::string out = joined(headerNames()) + "\n";
    for (const TableShape& shape : kTableShapes)
        for (int gender : gendersOf(shape))
            for (int m = shape.low; m <= shape.high; ++m) {
                // csvCell quotes where the text needs it: 5'10" is written as "5'10""". The gender
                // and the points hold no character that would.
                out += csvCell(shape.menuText) + "," + genderName(gender) + "," + csvCell(measurementLabel(shape, m));
                for (int age = kFirstAge; age <= kLastAge; ++age)
                    out += "," + std::to_string(tables.cell(shape.table, gender, age, m));
                out += "\n";
            }
    return out;
}

std::optional<CsvFault> tablesFromCsv(std::string_view text, ScoreTables& tables) {
    // Tables are read from CSV only: a spreadsheet is sent back to be saved as one.
    if (startsAsZip(text)) return CsvFault{1, 1, "the file is a spreadsheet (zip) file; save the tables as CSV"};
    CsvReader reader(text);
    // Rows are read into a copy, which replaces the caller's tables only after the last check has
    // passed.
    ScoreTables read = tables;
    RowReader rows;
    CsvRow row;
    bool header = true;
    while (reader.next(row)) {
        std::optional<CsvFault> fault = header ? checkHeader(row) : checkWidth(row);
        if (!fault && !header) fault = rows.read(row.cells, row.line, read);
        if (fault) return fault;
        header = false;
    }
    // The loop also ends when the reader meets a fault, so this is asked before the other checks;
    // otherwise a broken quote could be reported as an empty file or as missing rows.
    if (reader.fault()) return reader.fault();
    // Still waiting for the header means that not one row was read.
    if (header) return CsvFault{1, 1, "the file is empty; it should begin with the header " + joined(headerNames())};
    if (auto fault = rows.missing(reader.line())) return fault;
    tables = read;
    return std::nullopt;
}
