// Reads the twelve point-table grids (one per printed page) and expands them
// to every cell: a measurement scores as the next lowest published one, so a
// cell takes the points of the best published row it reaches, and 0 when it
// reaches none.
#include "table_sources.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kMinPoints = 0, kMaxPoints = 100;

int feetInches(int feet, int inches) { return feet * kInchesPerFoot + inches; }
int minutesSeconds(int minutes, int seconds) { return minutes * kSecondsPerMinute + seconds; }

// first, first + step, ... up to and including last; step may be negative.
std::vector<int> range(int first, int last, int step) {
    std::vector<int> values;
    for (int v = first; step > 0 ? v <= last : v >= last; v += step) values.push_back(v);
    return values;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every 2 inches from one jump to another, both included.
std::vector<int> everyTwoInches(int fromFeet, int fromInches, int toFeet, int toInches) {
    return range(feetInches(fromFeet, fromInches), feetInches(toFeet, toInches), 2);
}

// One printed page: its source file and its published measurements in printed
// order (repetitions, inches or seconds, as its table's shape says).
struct PageLayout {
    const char* file;
    std::vector<int> rows;
};

struct Pages {
    PageLayout sitUpsGirl{
        "sit_ups_girl.txt",
        join({range(2, 32, 2), {33, 34, 36, 38, 39, 40, 42, 44, 45, 46, 48, 50, 55, 60, 70, 80, 90, 100}})};
    PageLayout sitUpsBoy{"sit_ups_boy.txt", join({range(3, 78, 3), {80, 83, 86, 89, 91, 93, 95, 97, 99, 100, 101}})};
    std::vector<int> pushUpRows = join({{1}, range(2, 32, 2), {35, 38, 40, 42, 44, 46, 48, 50, 54, 58, 60}});
    PageLayout pushUpsGirl{"push_ups_girl.txt", pushUpRows};
    PageLayout pushUpsBoy{"push_ups_boy.txt", pushUpRows};
    PageLayout longJumpGirl{"long_jump_girl.txt",
                            join({everyTwoInches(3, 0, 7, 10),
                                  {feetInches(7, 11), feetInches(8, 2), feetInches(8, 5), feetInches(8, 8),
                                   feetInches(9, 0), feetInches(9, 4), feetInches(9, 8), feetInches(9, 10)}})};
    PageLayout longJumpBoy{
        "long_jump_boy.txt",
        join({everyTwoInches(3, 0, 7, 2),
              {feetInches(7, 5), feetInches(7, 8), feetInches(7, 11), feetInches(8, 2), feetInches(8, 5),
               feetInches(8, 8), feetInches(9, 0), feetInches(9, 4), feetInches(9, 8), feetInches(9, 10)}})};
    std::vector<int> pullUpRows = join({range(1, 20, 1), range(22, 36, 2)});
    PageLayout pullUpsGirl{"pull_ups_girl.txt", pullUpRows};
    PageLayout pullUpsBoy{"pull_ups_boy.txt", pullUpRows};
    PageLayout shuttleRunGirl{
        "shuttle_run_girl.txt",
        join({{minutesSeconds(2, 0)},
              range(minutesSeconds(1, 58), minutesSeconds(1, 18), -2),
              {minutesSeconds(1, 17), minutesSeconds(1, 16), minutesSeconds(1, 15), minutesSeconds(1, 13),
               minutesSeconds(1, 11), minutesSeconds(1, 8), minutesSeconds(1, 5), minutesSeconds(1, 2),
               minutesSeconds(0, 59), minutesSeconds(0, 56), minutesSeconds(0, 53), minutesSeconds(0, 50)}})};
    PageLayout shuttleRunBoy{"shuttle_run_boy.txt",
                             join({{minutesSeconds(2, 0)}, range(minutesSeconds(1, 58), minutesSeconds(0, 44), -2)})};
    PageLayout modPushUps{"modified_push_ups.txt",
                          join({range(4, 60, 4), range(63, 78, 3), {80, 84, 86, 90, 95, 100, 125, 150}})};
    PageLayout modPullUps{
        "modified_pull_ups.txt",
        join({{1, 2}, range(4, 79, 3), range(83, 101, 3), {102, 104, 110, 120, 130, 135, 138, 140, 145}})};
};

std::string rowLabel(Measure kind, int measurement) {
    switch (kind) {
        case Measure::FeetInches:
            return std::to_string(measurement / kInchesPerFoot) + "'" + std::to_string(measurement % kInchesPerFoot);
        case Measure::MinutesSeconds: {
            int seconds = measurement % kSecondsPerMinute;
            return std::to_string(measurement / kSecondsPerMinute) + ":" + (seconds < 10 ? "0" : "") +
                   std::to_string(seconds);
        }
        case Measure::Count:
            break;
    }
    return std::to_string(measurement);
}

std::string ageName(int ageIndex) {
    int age = kFirstAge + ageIndex;
    return age == 18 ? "Coll" : age == 19 ? "Meet" : "age " + std::to_string(age);
}

std::vector<std::string> headingWords(Measure kind) {
    std::vector<std::string> words{kind == Measure::Count ? "Reps" : kind == Measure::FeetInches ? "Ft/In" : "Time"};
    for (int age = kFirstAge; age <= 17; ++age) words.push_back(std::to_string(age));
    words.push_back("Coll");
    words.push_back("Meet");
    return words;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> all;
    for (std::string w; in >> w;) all.push_back(w);
    return all;
}

// A page's published rows in printed order, each with its points by age.
struct Grid {
    Measure kind;
    std::vector<int> measurements;
    std::vector<std::array<int16_t, kAges>> points;
};

Grid readPage(const std::filesystem::path& dir, const PageLayout& layout, Measure kind) {
    std::string file = (dir / layout.file).string();
    std::ifstream in(file);
    if (!in) throw SourceError(file, 0, "cannot read this table source");
    Grid grid{kind, {}, {}};
    bool headed = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (!headed) {
            if (w != headingWords(kind))
                throw SourceError(
                    file, lineNo,
                    "the column heading must read " + headingWords(kind)[0] + ", the ages 5 to 17, Coll and Meet");
            headed = true;
            continue;
        }
        size_t row = grid.measurements.size();
        if (row == layout.rows.size())
            throw SourceError(file, lineNo,
                              "row " + w[0] + " is past the last published row " + rowLabel(kind, layout.rows.back()));
        std::string expected = rowLabel(kind, layout.rows[row]);
        if (w[0] != expected) throw SourceError(file, lineNo, "expected row " + expected + ", found " + w[0]);
        if (w.size() != 1 + kAges)
            throw SourceError(
                file, lineNo,
                "row " + expected + " needs 15 points (ages 5 to 17, Coll, Meet), has " + std::to_string(w.size() - 1));
        std::array<int16_t, kAges> points{};
        for (int a = 0; a < kAges; ++a) {
            const std::string& text = w[1 + a];
            int value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size())
                throw SourceError(file, lineNo, "'" + text + "' for " + ageName(a) + " is not a whole number");
            if (value < kMinPoints || value > kMaxPoints)
                throw SourceError(file, lineNo,
                                  std::to_string(value) + " points for " + ageName(a) + " are outside 0 to 100");
            if (row > 0 && value < grid.points.back()[a])
                throw SourceError(file, lineNo,
                                  "points for " + ageName(a) + " fall from " + std::to_string(grid.points.back()[a]) +
                                      " to " + std::to_string(value) + " as the result improves");
            points[a] = static_cast<int16_t>(value);
        }
        grid.measurements.push_back(layout.rows[row]);
        grid.points.push_back(points);
    }
    if (!headed) throw SourceError(file, lineNo, "no column heading");
    if (grid.measurements.size() < layout.rows.size())
        throw SourceError(file, lineNo,
                          "the rows end before row " + rowLabel(kind, layout.rows[grid.measurements.size()]));
    return grid;
}

// Higher is better: counts and distances as they stand, times negated.
int performance(Measure kind, int measurement) { return kind == Measure::MinutesSeconds ? -measurement : measurement; }

// The points of the best published row at or below the cell's measurement;
// 0 below the first. Rows run from worst to best, so the last that the cell
// reaches is the one. For times this is the fastest published time at or
// slower than the cell, and 0 for anything slower than the slowest.
int16_t expand(const Grid& grid, int ageIndex, int measurement) {
    int16_t points = 0;
    int reached = performance(grid.kind, measurement);
    for (size_t r = 0; r < grid.measurements.size(); ++r)
        if (performance(grid.kind, grid.measurements[r]) <= reached) points = grid.points[r][ageIndex];
    return points;
}

}  // namespace

ScoreTables loadTableSources(const std::filesystem::path& tablesDir) {
    const Pages pages;
    // Each table's pages by gender; a table without a gender has one page.
    const std::array<std::array<const PageLayout*, 2>, kTableCount> layouts{{
        {&pages.sitUpsGirl, &pages.sitUpsBoy},
        {&pages.pushUpsGirl, &pages.pushUpsBoy},
        {&pages.longJumpGirl, &pages.longJumpBoy},
        {&pages.pullUpsGirl, &pages.pullUpsBoy},
        {&pages.shuttleRunGirl, &pages.shuttleRunBoy},
        {&pages.modPushUps, nullptr},
        {&pages.modPullUps, nullptr},
    }};

    ScoreTables t;
    for (const TableShape& shape : kTableShapes) {
        for (int g = kGirl; g <= (shape.gendered ? kBoy : kGirl); ++g) {
            const Grid grid = readPage(tablesDir, *layouts[static_cast<int>(shape.table)][g - 1], shape.measure);
            for (int a = 0; a < kAges; ++a)
                for (int m = shape.low; m <= shape.high; ++m)
                    t.cell(shape.table, g, kFirstAge + a, m) = expand(grid, a, m);
        }
    }
    return t;
}
