// Finding a class list's columns by their header names.
#include "class_columns.h"

#include <cctype>

#include "shown_text.h"

namespace {

// The header names each column is known by once case, blanks, hyphens,
// underscores, dots, slashes and anything in brackets are left out, with a
// unit after an event's name or not ("Long Jump (ft-in)", "Shuttle Run sec").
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
constexpr std::string_view kAddedNames[kAddedColumns] = {"Sit-Ups Points",  "Push-Ups Points",    "Long-Jump Points",
                                                         "Pull-Ups Points", "Shuttle-Run Points", "Points Total",
                                                         "Award Earned",    "Events Missing"};

std::string normalised(std::string_view header) {
    std::string out;
    int bracketed = 0;
    for (char c : header) {
        bracketed += c == '(' || c == '[' || c == '{';
        if (bracketed == 0 && c != ' ' && c != '\t' && c != '-' && c != '_' && c != '.' && c != '/')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bracketed -= bracketed > 0 && (c == ')' || c == ']' || c == '}');
    }
    return out;
}

// What a header holds in brackets, as the names are normalised: "Long Jump
// (in)" holds "in".
std::string bracketed(std::string_view header) {
    const std::size_t open = header.find_first_of("([{");
    if (open == std::string_view::npos) return "";
    const std::size_t close = header.find_first_of(")]}", open);
    return normalised(header.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
}

// Whether a normalised header names the column: its name, and for an event
// a unit after it.
bool names(std::string_view header, int column, std::string_view known) {
    if (!header.starts_with(known)) return false;
    const std::string_view unit = header.substr(known.size());
    if (unit.empty()) return true;
    if (column < SitUps || column > ShuttleRun) return false;
    for (std::string_view u : kUnits)
        if (unit == u) return true;
    return false;
}

// The column a normalised header names, or -1; `unit` what follows the name.
int columnOf(std::string_view name, std::string& unit) {
    for (int c = 0; c < kColumns; ++c)
        for (std::string_view known : kColumnNames[c])
            if (names(name, c, known)) {
                unit = name.substr(known.size());
                return c;
            }
    return -1;
}

// A long jump headed in inches is a count of them, a shuttle run headed in
// seconds seconds, whatever the digits look like.
ResultUnit resultUnit(int column, const std::string& unit) {
    auto among = [&](std::initializer_list<std::string_view> words) {
        for (std::string_view w : words)
            if (unit == w) return true;
        return false;
    };
    if (column == LongJump && among({"in", "inches", "inch"})) return ResultUnit::Inches;
    if (column == ShuttleRun && among({"s", "sec", "secs", "seconds"})) return ResultUnit::Seconds;
    return ResultUnit::AsWritten;
}

// The added column a normalised header names, or -1.
int addedOf(std::string_view name) {
    for (int k = 0; k < kAddedColumns; ++k)
        if (name == normalised(kAddedNames[k])) return k;
    return -1;
}

void placeAddedColumns(ClassColumns& columns) {
    columns.added.assign(columns.width, -1);
    for (int k = 0; k < kAddedColumns; ++k) {
        std::size_t i = 0;
        while (i < columns.width && addedOf(normalised(columns.header[i])) != k) ++i;
        if (i == columns.width) {
            columns.header.emplace_back(kAddedNames[k]);
            columns.added.push_back(k);
        } else if (columns.added[i] < 0) {
            columns.added[i] = k;
        }
    }
}

}  // namespace

std::optional<CsvFault> findClassColumns(const CsvRow& header, ClassColumns& columns) {
    columns = ClassColumns{};
    columns.at.fill(-1);
    std::string unused;
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        const std::string name = normalised(header.cells[i].text);
        std::string unit;
        const int c = columnOf(name, unit);
        if (c < 0) {
            if (!name.empty() && addedOf(name) < 0)
                unused += (unused.empty() ? "\"" : ", \"") + shownText(header.cells[i].text, 40) + "\"";
            continue;
        }
        if (columns.at[c] >= 0)
            return CsvFault{header.cells[i].line, header.cells[i].column,
                            "a second column for " + std::string(kColumnNames[c][0]) + "; the first is column " +
                                std::to_string(columns.at[c] + 1)};
        columns.at[c] = static_cast<int>(i);
        const std::string inBrackets = bracketed(header.cells[i].text);
        if (c >= SitUps && c <= ShuttleRun)
            columns.units[static_cast<std::size_t>(c - SitUps)] = resultUnit(c, inBrackets.empty() ? unit : inBrackets);
    }
    for (int c : {Gender, Age})
        if (columns.at[c] < 0)
            return CsvFault{1, 1,
                            "this is not a class list: no column is headed " + std::string(kColumnNames[c][0]) +
                                "; the header row names the columns gender, age, sit-ups, push-ups, long jump, "
                                "pull-ups and shuttle run (`ksm --class-template` writes one)"};
    std::string events;
    for (int c = SitUps; c <= ShuttleRun; ++c)
        if (columns.at[c] < 0) events += (events.empty() ? "" : ", ") + std::string(kEventNames[c - SitUps]);
    if (!events.empty())
        columns.noColumn = "no column for " + events + ", left missing for every pupil; " +
                           (unused.empty() ? "every header is in use" : "headers not used: " + unused);
    // Up to its last name: a spreadsheet writes every row as wide as its widest.
    columns.width = header.cells.size();
    while (columns.width > 0 && header.cells[columns.width - 1].text.empty()) --columns.width;
    for (std::size_t i = 0; i < columns.width; ++i) columns.header.emplace_back(header.cells[i].text);
    placeAddedColumns(columns);
    return std::nullopt;
}
