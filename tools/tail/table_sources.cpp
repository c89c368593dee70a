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

#include "measurement_label.h"
#include "published_rows.h"

namespace {

constexpr int kMinPoints = 0, kMaxPoints = 100;

// One printed page: its source file and its published measurements in printed
// order (repetitions, inches or seconds, as its table's shape says).
struct PageLayout {
    std::string file;
    const std::vector<int>& rows;
};

// The source of each table's pages by gender, in TableId order; a table
// without a gender has one page.
constexpr std::array<std::array<const char*, 2>, kTableCount> kPageFiles{{
    {"sit_ups_girl.txt", "sit_ups_boy.txt"},
    {"push_ups_girl.txt", "push_ups_boy.txt"},
    {"long_jump_girl.txt", "long_jump_boy.txt"},
    {"pull_ups_girl.txt", "pull_ups_boy.txt"},
    {"shuttle_run_girl.txt", "shuttle_run_boy.txt"},
    {"modified_push_ups.txt", nullptr},
    {"modified_pull_ups.txt", nullptr},
}};

// As the printed pages label a row: a distance without its inch mark.
std::string rowLabel(Measure kind, int measurement) {
    std::string label = measurementLabel(kind, measurement);
    if (kind == Measure::FeetInches) label.pop_back();
    return label;
}

std::string ageName(int ageIndex) {
    int age = kFirstAge + ageIndex;
    return age == kCollegeAge ? "Coll" : age == kMeetAge ? "Meet" : "age " + std::to_string(age);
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
    ScoreTables t;
    for (const TableShape& shape : kTableShapes) {
        for (int g = kGirl; g <= (shape.gendered ? kBoy : kGirl); ++g) {
            const PageLayout layout{kPageFiles[static_cast<int>(shape.table)][g - 1], publishedRows(shape.table, g)};
            const Grid grid = readPage(tablesDir, layout, shape.measure);
            for (int a = 0; a < kAges; ++a)
                for (int m = shape.low; m <= shape.high; ++m)
                    t.cell(shape.table, g, kFirstAge + a, m) = expand(grid, a, m);
        }
    }
    return t;
}
