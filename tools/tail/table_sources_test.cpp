// The delivered point tables: their reference rows, their plausibility as norms,
// and the faults in a table source that must stop the build at file and line.
#include "table_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "table_cells.h"

namespace {

// KSM_SOURCE_DIR has to expand to a string literal, because it is joined to the path by literal
// concatenation. The fixture below copies from this directory and spoils only the copy.
const std::filesystem::path kTablesDir = KSM_SOURCE_DIR "/assets/tables";

// The first call loads the tables and later calls share them. Should loading throw, the static
// stays uninitialised and the next call tries again. The reference is not const because the cell
// functions take a plain ScoreTables&, so a test that wrote through it would change what later
// tests see.
ScoreTables& delivered() {
    static auto tables = std::make_unique<ScoreTables>(loadTableSources(kTablesDir));
    return *tables;
}

// Stated here separately from the loader's own limit, which is local to its source file, so a
// change there does not silently move this expectation.
constexpr int kFullPoints = 100;

// One run of cells along a table's measurement axis, by a linear index
// (repetitions, total inches or total seconds).
using Cell = std::function<int16_t(ScoreTables&, int)>;

// `points[i]` belongs to index `first + i`. The full-score range may overlap the list: pull-ups
// for boys of 12 list 92 at 13 and 100 at 14 and 15, with `fullFrom` 14.
struct ReferenceRow {
    const char* name;
    Cell cell;
    int first;                   // index of the first listed value
    std::vector<int> points;     // the listed values from `first` on
    int fullFrom = 0, last = 0;  // 100 from fullFrom to last and below 100 just before; 0 when not listed
};

// The expected values are literals and not read from the grids, so a wrong number typed into a
// table source shows up here even when the loader accepts it.
TEST(TableSourcesTest, ReproducesTheReferenceRows) {
    // Captures by copy, since the returned lambda outlives this call's parameters. The linear
    // index splits into feet and inches: 52 becomes 4 feet 4 inches, the fifth value listed for
    // boys of 12, which is 2 points.
    auto inchesCell = [](int g, int age) {
        return [=](ScoreTables& t, int in) { return longJumpCell(t, g, age, in / 12, in % 12); };
    };
    ReferenceRow rows[] = {
        {"sit-ups girl 10",
         [](ScoreTables& t, int n) { return sitUpsCell(t, kGirl, 10, n); },
         2,
         {4, 4, 8, 8, 12, 12, 16, 16, 22, 22, 28, 28},
         36,
         101},
        {"sit-ups boy 10",
         [](ScoreTables& t, int n) { return sitUpsCell(t, kBoy, 10, n); },
         2,
         {0, 7, 7, 7, 10, 10, 10, 13, 13, 13},
         86,
         101},
        {"sit-ups boy Meet",
         [](ScoreTables& t, int n) { return sitUpsCell(t, kBoy, 19, n); },
         2,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}},
        {"push-ups boy 12",
         [](ScoreTables& t, int n) { return pushUpsCell(t, kBoy, 12, n); },
         1,
         {0, 4, 4, 8, 8, 12, 12, 16, 16},
         40,
         60},
        {"pull-ups boy 12",
         [](ScoreTables& t, int n) { return pullUpsCell(t, kBoy, 12, n); },
         1,
         {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 92, 100, 100},
         14,
         36},
        {"long jump boy 12",
         inchesCell(kBoy, 12),
         4 * 12,
         {0, 0, 0, 0, 2, 2, 6, 6, 10, 10, 14, 14},
         7 * 12 + 2,
         9 * 12 + 11},
        {"modified push-ups 12",
         [](ScoreTables& t, int n) { return modPushUpsCell(t, 12, n); },
         4,
         {4, 4, 4, 4, 8, 8, 8, 8},
         84,
         150},
        {"modified pull-ups 12",
         [](ScoreTables& t, int n) { return modPullUpsCell(t, 12, n); },
         1,
         {0, 1, 1, 2, 2, 2, 3, 3, 3},
         102,
         145},
    };
    ScoreTables& t = delivered();
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t i = 0; i < row.points.size(); ++i)
            EXPECT_EQ(row.cell(t, row.first + static_cast<int>(i)), row.points[i]) << "at " << row.first + i;
        // A row with no listed full-score range stops here; going on would ask for the cell at
        // index -1.
        if (row.fullFrom == 0) continue;
        // Together with the loop below this pins the exact threshold: sit-ups for girls of 10 must
        // be under 100 at 35 and exactly 100 from 36 to 101.
        EXPECT_LT(row.cell(t, row.fullFrom - 1), kFullPoints) << "just below " << row.fullFrom;
        for (int n = row.fullFrom; n <= row.last; ++n) EXPECT_EQ(row.cell(t, n), kFullPoints) << "at " << n;
    }
}

// A lower time is better, so the full scores lie at the start of the axis and the zeros at its
// end. The times from 1:11 to 1:43 are not compared here; the norm test below still bounds them
// and checks their order.
TEST(TableSourcesTest, ShuttleRunBoyTwelveAcrossTheWholeClock) {
    ScoreTables& t = delivered();
    auto cell = [&](int seconds) { return shuttleRunCell(t, kBoy, 12, seconds / 60, seconds % 60); };
    const int listed[] = {100, 100, 100, 92, 92, 84, 84, 76, 76, 68, 68};  // 1:00 to 1:10
    for (int s = 0; s <= 10; ++s) EXPECT_EQ(cell(60 + s), listed[s]) << "1:" << s;
    for (int s = 0; s <= 59; ++s) EXPECT_EQ(cell(s), kFullPoints) << "0:" << s;
    for (int s = 105; s <= 179; ++s) EXPECT_EQ(cell(s), 0) << s << " seconds";
    EXPECT_GT(cell(104), 0) << "1:44 still scores";
}

// The loader compares a page with the published row list, so a row dropped from both would pass
// it. These counts are a second, independent record.
TEST(TableSourcesTest, EachPagePrintsItsPublishedRowCount) {
    struct Case {
        const char* file;
        int rows;
    } cases[] = {{"sit_ups_girl.txt", 34},    {"sit_ups_boy.txt", 37},       {"push_ups_girl.txt", 28},
                 {"push_ups_boy.txt", 28},    {"pull_ups_girl.txt", 28},     {"pull_ups_boy.txt", 28},
                 {"long_jump_girl.txt", 38},  {"long_jump_boy.txt", 36},     {"shuttle_run_girl.txt", 34},
                 {"shuttle_run_boy.txt", 39}, {"modified_push_ups.txt", 29}, {"modified_pull_ups.txt", 44}};
    for (const Case& c : cases) {
        std::ifstream in(kTablesDir / c.file);
        int content = 0;
        // Stricter than the loader about what is not content: a line of spaces or an indented '#'
        // counts here, though the loader skips it. Keep blank lines empty and notes starting in
        // the first column.
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') ++content;
        EXPECT_EQ(content, 1 + c.rows) << c.file << ": the heading and one line per row";
    }
}

// A page read as a function of age and a step index that runs from the worst
// result to the best.
struct Page {
    const char* name;
    int steps;
    std::function<int16_t(ScoreTables&, int age, int step)> cell;
};

// Each lambda turns step 0 into the worst measurement of its table. Sit-ups run from 2 to 101 over
// 100 steps; the long jump runs from 3 feet 0 to 9 feet 11 over 84. The shuttle run counts down,
// so step 0 is 2:59 and step 179 is 0:00.
std::vector<Page> pagesOf(int g) {
    std::vector<Page> pages = {
        {"sit-ups", 100, [g](ScoreTables& t, int a, int s) { return sitUpsCell(t, g, a, 2 + s); }},
        {"push-ups", 60, [g](ScoreTables& t, int a, int s) { return pushUpsCell(t, g, a, 1 + s); }},
        {"long jump", 84, [g](ScoreTables& t, int a, int s) { return longJumpCell(t, g, a, 3 + s / 12, s % 12); }},
        {"pull-ups", 36, [g](ScoreTables& t, int a, int s) { return pullUpsCell(t, g, a, 1 + s); }},
        {"shuttle run", 180,
         [g](ScoreTables& t, int a, int s) { return shuttleRunCell(t, g, a, (179 - s) / 60, (179 - s) % 60); }},
    };
    // The modified tables have no gender, so they join one list only and are not checked twice.
    // They go at the end so that the first five pages keep the same positions in both lists.
    if (g == kGirl) {
        pages.push_back(
            {"modified push-ups", 147, [](ScoreTables& t, int a, int s) { return modPushUpsCell(t, a, 4 + s); }});
        pages.push_back(
            {"modified pull-ups", 145, [](ScoreTables& t, int a, int s) { return modPullUpsCell(t, a, 1 + s); }});
    }
    return pages;
}

TEST(TableSourcesTest, EveryTableIsAPlausibleNorm) {
    ScoreTables& t = delivered();
    for (int g : {kGirl, kBoy}) {
        for (const Page& page : pagesOf(g)) {
            SCOPED_TRACE(std::string(page.name) + (g == kGirl ? " girl" : " boy"));
            // No sum of points can be negative, so -1 marks that there is no younger age to
            // compare with yet.
            long previousSum = -1;
            for (int age = kFirstAge; age <= kLastAge; ++age) {
                long sum = 0;
                for (int s = 0; s < page.steps; ++s) {
                    int p = page.cell(t, age, s);
                    sum += p;
                    ASSERT_GE(p, 0) << "age " << age << " step " << s;
                    ASSERT_LE(p, kFullPoints) << "age " << age << " step " << s;
                    if (s > 0) {
                        // A better result at the same age may never score less; equal points are
                        // allowed, since measurements between published rows share a score.
                        ASSERT_GE(p, page.cell(t, age, s - 1)) << "falls at age " << age << " step " << s;
                    }
                    if (age > kFirstAge) {
                        // The same result may never earn an older pupil more than one a year
                        // younger.
                        ASSERT_LE(p, page.cell(t, age - 1, s)) << "easier at age " << age << " step " << s;
                    }
                }
                // Older pupils (then Coll, then Meet) need more for the same points somewhere.
                if (previousSum >= 0) {
                    // The cell checks above allow equality, so two identical age columns would
                    // pass them. A strictly smaller sum requires at least one cell to be harder.
                    EXPECT_LT(sum, previousSum) << "age " << age << " no harder than the one before";
                }
                previousSum = sum;
            }
        }
    }
    auto girls = pagesOf(kGirl), boys = pagesOf(kBoy);
    // Bounded by the boys' list, which lacks the modified pages. One differing cell is enough; a
    // page with no difference suggests that one gender's grid was copied over the other's.
    for (size_t p = 0; p < boys.size(); ++p) {
        bool differ = false;
        for (int age = kFirstAge; age <= kLastAge && !differ; ++age)
            for (int s = 0; s < boys[p].steps && !differ; ++s)
                differ = girls[p].cell(t, age, s) != boys[p].cell(t, age, s);
        EXPECT_TRUE(differ) << boys[p].name << " is the same for girls and boys";
    }
}

// A scratch copy of the delivered sources that a case may spoil.
class BrokenSources : public ::testing::Test {
protected:
    // The process id and test name keep tests running in parallel out of each other's directories.
    // Leftovers are removed first because a plain copy fails on files that already exist.
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("ksm_tables_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::copy(kTablesDir, dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Keeps comments and blank lines, so index i here is line i + 1 in the loader's count.
    std::vector<std::string> lines(const std::string& file) {
        std::ifstream in(dir / file);
        std::vector<std::string> all;
        for (std::string l; std::getline(in, l);) all.push_back(l);
        return all;
    }
    void write(const std::string& file, const std::vector<std::string>& all) {
        std::ofstream out(dir / file);
        for (const auto& l : all) out << l << '\n';
    }
    // 0-based index of the row whose label is `label`.
    static size_t rowIndex(const std::vector<std::string>& all, const std::string& label) {
        // Compares the whole first word, so "8" does not match "18", and the heading can be found
        // by "Reps". A missing label fails the test without stopping it, and index 0 is returned.
        for (size_t i = 0; i < all.size(); ++i) {
            std::istringstream in(all[i]);
            std::string first;
            if (in >> first && first == label) return i;
        }
        ADD_FAILURE() << "no row " << label;
        return 0;
    }
    // The loader stops at the first fault it meets, so a case should leave just one in the
    // directory. Only the file name is compared, as the error carries the full path; `line` is
    // 1-based, or 0 when the file could not be opened.
    void expectFault(const std::string& file, int line) {
        try {
            loadTableSources(dir);
            ADD_FAILURE() << "no SourceError";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::filesystem::path(e.file).filename(), file) << e.what();
            EXPECT_EQ(e.line, line) << e.what();
        }
    }

    std::filesystem::path dir;
};

TEST_F(BrokenSources, MissingFile) {
    std::filesystem::remove(dir / "pull_ups_boy.txt");
    expectFault("pull_ups_boy.txt", 0);
}

// The edits rely on five-character columns: `substr(5)` keeps all after the label, and cutting
// five characters from the end drops the Meet points. "-1" parses and then fails the range check,
// while "4.5" fails because parsing stops at the point.
TEST_F(BrokenSources, FaultyRowsNameTheirLine) {
    struct Case {
        const char* file;
        const char* label;
        std::function<std::string(const std::string&)> spoil;
    } cases[] = {
        // a row off the published list
        {"sit_ups_girl.txt", "33", [](const std::string& l) { return "   35" + l.substr(5); }},
        // a shuttle-run label in another spelling
        {"shuttle_run_boy.txt", "1:06", [](const std::string& l) { return "  1:6" + l.substr(5); }},
        // one point value short
        {"long_jump_girl.txt", "7'10", [](const std::string& l) { return l.substr(0, l.size() - 5); }},
        // one too many
        {"push_ups_girl.txt", "8", [](const std::string& l) { return l + "  100"; }},
        // out of range, either way
        {"shuttle_run_girl.txt", "1:05", [](const std::string& l) { return l.substr(0, l.size() - 5) + "  101"; }},
        {"modified_push_ups.txt", "4", [](const std::string& l) { return l.substr(0, l.size() - 5) + "   -1"; }},
        // not a whole number
        {"pull_ups_girl.txt", "3", [](const std::string& l) { return l.substr(0, l.size() - 5) + "  4.5"; }},
        // points falling as the count rises: a zero row after scoring rows
        {"modified_pull_ups.txt", "102",
         [](const std::string& l) {
             // Keeps the label and the right number of points, so the row passes the label, count
             // and range checks and is refused only for falling below the row before it.
             std::string zeros = l.substr(0, 5);
             for (int a = 0; a < kAges; ++a) zeros += "    0";
             return zeros;
         }},
        // a heading that names the columns wrongly
        {"sit_ups_boy.txt", "Reps", [](const std::string& l) { return l.substr(0, l.size() - 4) + "Mt"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.label);
        // Starts each case from a clean copy; otherwise an earlier case's fault could be the one
        // reported.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(kTablesDir, dir);
        auto all = lines(c.file);
        // Found before the edit, because some edits change the label itself.
        size_t at = rowIndex(all, c.label);
        all[at] = c.spoil(all[at]);
        write(c.file, all);
        expectFault(c.file, static_cast<int>(at) + 1);
    }
}

TEST_F(BrokenSources, RowListMustEndWhereThePageEnds) {
    // cut after 1:18: the file ends on its last remaining line
    auto girl = lines("shuttle_run_girl.txt");
    // The + 1 keeps the 1:18 row. The loader notices the missing rows only after reading to the
    // end, so it names the last line it read.
    girl.resize(rowIndex(girl, "1:18") + 1);
    write("shuttle_run_girl.txt", girl);
    expectFault("shuttle_run_girl.txt", static_cast<int>(girl.size()));

    // Restores the cut page first, so that the boys' pull-ups hold the only fault.
    std::filesystem::copy_file(kTablesDir / "shuttle_run_girl.txt", dir / "shuttle_run_girl.txt",
                               std::filesystem::copy_options::overwrite_existing);
    // a row past the last published one
    auto boy = lines("pull_ups_boy.txt");
    // The loader checks for surplus rows before it compares labels, so even a repeat of a valid
    // row is reported as past the end, on its own line.
    boy.push_back(boy.back());
    write("pull_ups_boy.txt", boy);
    expectFault("pull_ups_boy.txt", static_cast<int>(boy.size()));
}

TEST_F(BrokenSources, CommentsBlankLinesAndCrLfAreAllowed) {
    auto all = lines("sit_ups_girl.txt");
    all.insert(all.begin() + static_cast<long>(rowIndex(all, "34")), "");
    // Looks the row up again because the first insertion moved it; the note lands between the
    // blank line and row 34.
    all.insert(all.begin() + static_cast<long>(rowIndex(all, "34")), "# a note between rows");
    // The blank line now holds a lone carriage return, which the loader must strip before it can
    // skip the line.
    for (auto& l : all) l += '\r';
    write("sit_ups_girl.txt", all);
    ScoreTables t = loadTableSources(dir);
    // 35 is not a published row, so it takes its points from row 34, the one straight after the
    // inserted lines.
    EXPECT_EQ(sitUpsCell(t, kGirl, 10, 35), sitUpsCell(delivered(), kGirl, 10, 35));
}

}  // namespace
