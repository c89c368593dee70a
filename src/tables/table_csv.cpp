// Writing and reading the point tables as CSV, quoting as RFC 4180 does.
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

constexpr int kKeyColumns = 3;  // table, gender, measurement
constexpr int kColumns = kKeyColumns + kAges;
constexpr int kMaxPoints = 100;

std::string ageLabel(int age) {
    if (age == kCollegeAge) return "Coll";
    if (age == kMeetAge) return "Meet";
    return std::to_string(age);
}

std::string genderName(int gender) { return gender == kGirl ? "Girl" : "Boy"; }

std::initializer_list<int> gendersOf(const TableShape& shape) {
    static constexpr std::initializer_list<int> both = {kGirl, kBoy}, girls = {kGirl};
    return shape.gendered ? both : girls;
}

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

// Quoted when it holds a comma or a quote, with each quote doubled.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

struct Field {
    std::string text;
    int column;
};

// The fields of one line (without its end), each with the column it starts
// in; a quoted field may hold commas and doubled quotes.
std::optional<CsvFault> splitFields(std::string_view line, int lineNumber, std::vector<Field>& fields) {
    fields.clear();
    std::size_t pos = 0;
    for (;;) {
        Field field{{}, static_cast<int>(pos) + 1};
        if (pos < line.size() && line[pos] == '"') {
            for (++pos;; ++pos) {
                if (pos >= line.size()) return CsvFault{lineNumber, field.column, "a quoted field is not closed"};
                if (line[pos] != '"') {
                    field.text += line[pos];
                } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    field.text += '"';
                    ++pos;
                } else {
                    ++pos;
                    break;
                }
            }
            if (pos < line.size() && line[pos] != ',')
                return CsvFault{lineNumber, static_cast<int>(pos) + 1, "text after the closing quote of a field"};
        } else {
            std::size_t end = std::min(line.find(',', pos), line.size());
            field.text = line.substr(pos, end - pos);
            pos = end;
        }
        fields.push_back(std::move(field));
        if (pos >= line.size()) return std::nullopt;
        ++pos;  // the comma
    }
}

// "12" and "012" are whole numbers; "+5", "7.5", "" and "1e2" are not.
std::optional<int16_t> wholePoints(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::size_t digits = text.find_first_not_of('0');
    if (digits == std::string_view::npos) return 0;
    if (text.size() - digits > 3) return std::nullopt;
    int value = std::stoi(std::string(text.substr(digits)));
    if (value > kMaxPoints) return std::nullopt;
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
    RowReader() {
        for (const TableShape& shape : kTableShapes) {
            auto& labels = measurements_[static_cast<std::size_t>(shape.table)];
            for (int m = shape.low; m <= shape.high; ++m) labels[measurementLabel(shape, m)] = m;
        }
    }

    std::optional<CsvFault> read(const std::vector<Field>& fields, int line, ScoreTables& tables) {
        auto fault = [&](const Field& f, const std::string& message) { return CsvFault{line, f.column, message}; };
        const TableShape* shape = nullptr;
        for (const TableShape& s : kTableShapes)
            if (fields[0].text == s.menuText) shape = &s;
        if (!shape)
            return fault(fields[0],
                         "no table is called " + quoted(fields[0].text) + "; the tables are " + tableNames());

        const std::string& genderText = fields[1].text;
        int gender = genderText == "Girl" ? kGirl : genderText == "Boy" ? kBoy : 0;
        if (!shape->gendered && gender != kGirl)
            return fault(fields[1], "the " + std::string(shape->menuText) +
                                        " table is for girls: the gender is Girl, not " + quoted(genderText));
        if (gender == 0) return fault(fields[1], "the gender is Girl or Boy, not " + quoted(genderText));

        const auto& labels = measurements_[static_cast<std::size_t>(shape->table)];
        auto found = labels.find(fields[2].text);
        if (found == labels.end())
            return fault(fields[2], quoted(fields[2].text) + " is not a measurement of the " +
                                        std::string(shape->menuText) + " table, which runs from " +
                                        measurementLabel(*shape, shape->low) + " to " +
                                        measurementLabel(*shape, shape->high));
        const int measurement = found->second;

        int& seenOn = seen_[{shape->table, gender, measurement}];
        if (seenOn != 0)
            return fault(fields[0], "the row for " + rowName(*shape, gender, measurement) +
                                        " comes twice; it is on line " + std::to_string(seenOn) + " too");
        seenOn = line;

        for (int age = kFirstAge; age <= kLastAge; ++age) {
            const Field& f = fields[kKeyColumns + age - kFirstAge];
            std::optional<int16_t> points = wholePoints(f.text);
            if (!points)
                return fault(f, "the points for " + ageLabel(age) + " are " + quoted(f.text) +
                                    "; points are a whole number from 0 to 100");
            tables.cell(shape->table, gender, age, measurement) = *points;
        }
        return std::nullopt;
    }

    // The first row no line held, reported at the end of the file.
    std::optional<CsvFault> missing(int endLine) const {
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
    std::array<std::map<std::string, int, std::less<>>, kTableCount> measurements_;
    std::map<std::tuple<TableId, int, int>, int> seen_;
};

std::optional<CsvFault> checkHeader(const std::vector<Field>& fields, std::string_view line) {
    const std::vector<std::string> names = headerNames();
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i)
        if (fields[i].text != names[i])
            return CsvFault{1, fields[i].column,
                            "the header reads " + quoted(fields[i].text) + " where it should read \"" + names[i] +
                                "\"; the header is " + joined(names)};
    if (fields.size() < names.size())
        return CsvFault{1, static_cast<int>(line.size()) + 1,
                        "the header ends after " + std::to_string(fields.size()) + " columns; it is " + joined(names)};
    if (fields.size() > names.size())
        return CsvFault{1, fields[names.size()].column, "the header has a column after \"Meet\""};
    return std::nullopt;
}

std::optional<CsvFault> checkWidth(const std::vector<Field>& fields, std::string_view line, int lineNumber) {
    if (line.empty()) return CsvFault{lineNumber, 1, "an empty line; every line after the header is a row"};
    if (fields.size() < kColumns)
        return CsvFault{lineNumber, static_cast<int>(line.size()) + 1,
                        "the row ends after " + std::to_string(fields.size()) + " columns; a row has " +
                            std::to_string(kColumns) + ": table, gender, measurement and the points for 5 to Meet"};
    if (fields.size() > kColumns)
        return CsvFault{lineNumber, fields[kColumns].column, "a column after the points for Meet"};
    return std::nullopt;
}

}  // namespace

std::string tablesToCsv(const ScoreTables& tables) {
    std::string out = joined(headerNames()) + "\n";
    for (const TableShape& shape : kTableShapes)
        for (int gender : gendersOf(shape))
            for (int m = shape.low; m <= shape.high; ++m) {
                out += csvField(shape.menuText) + "," + genderName(gender) + "," + csvField(measurementLabel(shape, m));
                for (int age = kFirstAge; age <= kLastAge; ++age)
                    out += "," + std::to_string(tables.cell(shape.table, gender, age, m));
                out += "\n";
            }
    return out;
}

std::optional<CsvFault> tablesFromCsv(std::string_view text, ScoreTables& tables) {
    // Blank lines at the very end are no rows.
    while (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
    if (text.empty())
        return CsvFault{1, 1, "the file is empty; it should begin with the header " + joined(headerNames())};
    ScoreTables read = tables;
    RowReader rows;
    std::vector<Field> fields;
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto fault = splitFields(line, lineNumber, fields)) return fault;
        auto fault = lineNumber == 1 ? checkHeader(fields, line) : checkWidth(fields, line, lineNumber);
        if (!fault && lineNumber > 1) fault = rows.read(fields, lineNumber, read);
        if (fault) return fault;
    }
    if (auto fault = rows.missing(lineNumber + 1)) return fault;
    tables = read;
    return std::nullopt;
}
