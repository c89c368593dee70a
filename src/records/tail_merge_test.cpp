// Two copies of the program on one file: each save lays only the cells and
// settings its copy changed over the file as it stands, and a cell both
// changed goes to the last saver, who says so.
#include "tail_merge.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "data_tail.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

struct CellCase {
    const char* name;
    int16_t base, mine, now, merged;
    bool savedOver;
};

const CellCase kCellCases[] = {
    {"neither changed it", 5, 5, 5, 5, false},
    {"this copy changed it", 5, 7, 5, 7, false},
    {"the other copy changed it", 5, 5, 9, 9, false},
    {"both changed it alike", 5, 7, 7, 7, false},
    {"both changed it, this copy saves last", 5, 7, 9, 7, true},
};

// The first cell of the block (girls' sit-ups) and the last (modified
// pull-ups), so that each is counted in its own table.
constexpr std::size_t kFirst = 0, kLast = kTableCells - 1;

}  // namespace

TEST(TailMerge, EachCellGoesToWhoeverChangedIt) {
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> base(kTableCells, 1), mine = base, now = base;
        for (std::size_t at : {kFirst, kLast}) base[at] = c.base, mine[at] = c.mine, now[at] = c.now;
        now[1] = 3;   // the other copy's cell elsewhere
        mine[2] = 4;  // and this one's
        SavedOver over;
        std::vector<int16_t> merged = mergeTableBlocks(base, mine, now, &over);
        EXPECT_EQ(merged[kFirst], c.merged);
        EXPECT_EQ(merged[kLast], c.merged);
        EXPECT_EQ(merged[1], 3);
        EXPECT_EQ(merged[2], 4);
        EXPECT_EQ(over.cellsByTable()[static_cast<int>(TableId::SitUps)], c.savedOver ? 1 : 0);
        EXPECT_EQ(over.cellsByTable()[static_cast<int>(TableId::ModPullUps)], c.savedOver ? 1 : 0);

        const Settings b = settingsOf({c.base, 0, c.base, -1}), m = settingsOf({c.mine, -1, c.mine, -1}),
                       n = settingsOf({c.now, 0, c.now, 0});
        Settings s = mergeSettings(b, m, n, &over);
        EXPECT_EQ(s.modifiedTables.word(), c.merged);
        EXPECT_EQ(s.linePrinter.word(), c.merged);
        EXPECT_EQ(s.glittering.word(), -1);
        EXPECT_EQ(s.awardMusic.word(), 0);
        EXPECT_EQ(over.settings, (std::array<bool, 4>{c.savedOver, false, c.savedOver, false}));
    }
}

TEST(TailMerge, WhatWasSavedOverIsSaidInOneLineForTheTablesAndOneForTheSettings) {
    EXPECT_EQ(savedOverText({}), "");
    SavedOver over;
    over.cells[kFirst] = over.cells[kFirst + 1] = over.cells[kFirst + 2] = true;  // girls' sit-ups
    over.cells[100] = true;                                                       // and push-ups
    over.settings[1] = over.settings[3] = true;
    EXPECT_EQ(savedOverText(over),
              "ksm: cells that another copy of the program had also changed were saved with this copy's points: 3 "
              "of Sit-Ups, 1 of Push-Ups\n"
              "ksm: settings that another copy of the program had also changed were saved with this copy's: "
              "glittering, award music\n");
}

namespace {

// A copy of the program in a process of its own, on the program file at
// `path`: it loads the file at once, then runs each of its steps when told
// to, and at the end hands back what it would say at quit.
class Copy {
public:
    Copy(const std::string& path, std::vector<std::function<void(Records&)>> steps) {
        int command[2], reply[2];
        if (::pipe(command) != 0 || ::pipe(reply) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            // The other copy's pipes too, so that each sees its own end.
            for (int fd = 3; fd < 256; ++fd)
                if (fd != command[0] && fd != reply[1]) ::close(fd);
            runChild(path, steps, command[0], reply[1]);
        }
        ::close(command[0]), ::close(reply[1]);
        command_ = command[1], reply_ = reply[0];
        // Loaded before any other copy's step runs, as two instructors' copies
        // are when both have the editor open.
        char loaded = 0;
        if (::read(reply_, &loaded, 1) != 1 || loaded != 'l') throw std::runtime_error("the copy did not load");
    }
    ~Copy() {
        if (pid_ > 0) finish();
    }
    // Runs the next step; false when the copy failed.
    bool step() {
        char c = 's';
        return ::write(command_, &c, 1) == 1 && ::read(reply_, &c, 1) == 1 && c == '+';
    }
    // Ends the copy; what it would say at quit.
    std::string finish() {
        ::close(command_);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(reply_, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
        ::close(reply_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the copy failed";
    }

private:
    [[noreturn]] static void runChild(const std::string& path, const std::vector<std::function<void(Records&)>>& steps,
                                      int command, int reply) {
        try {
            Records p;
            p.programPath = path;
            loadDataTail(p);
            char c = 'l';
            if (::write(reply, &c, 1) != 1) ::_exit(2);
            for (const auto& step : steps) {
                if (::read(command, &c, 1) != 1) ::_exit(2);
                c = '+';
                try {
                    step(p);
                } catch (...) {
                    c = '-';
                }
                if (::write(reply, &c, 1) != 1) ::_exit(2);
            }
            if (::read(command, &c, 1) != 0) ::_exit(2);  // told to end
            settleSavedOver(p);
            const std::string said = savedOverText(p.savedOver);
            if (::write(reply, said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(2);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int command_ = -1, reply_ = -1;
};

void saveTables(Records& p) {
    ProgramFilePatch patch = tableSavePatch(p);
    patch.carryOn();
    takeSavedTables(p, patch);
}

// Fails the step (and so the test) when the copy does not show `points`.
void expectShown(const Records& p, int gender, int reps, int points) {
    if (sitUpsCell(p.tables, gender, 5, reps) != points) throw std::runtime_error("not shown");
}

}  // namespace

TEST(TailMerge, TwoCopiesInTwoProcessesKeepEverySavedCellAndEveryChangedSetting) {
    TempDir dir;
    const std::string path = dir.file("ksm");
    const Settings delivered = settingsOf({-1, -1, 0x5903, -1});
    writeFile(path, fixtureProgramBytes(delivered, pointTables(), patternTexts()));

    Copy a(path, {[](Records& p) {  // 1: two girls' cells
                      sitUpsCell(p.tables, kGirl, 5, 2) = 11;
                      sitUpsCell(p.tables, kGirl, 5, 4) = 44;
                      saveTables(p);
                  },
                  [](Records& p) {  // 3: F3 with nothing changed shows B's cells
                      saveTables(p);
                      expectShown(p, kBoy, 3, 22);
                      expectShown(p, kGirl, 4, 55);
                  },
                  [](Records& p) {  // 4: glittering off, the laser printer, quit
                      p.settings.glittering.set(false);
                      p.settings.linePrinter.set(false);
                      saveSettings(p);
                  }});
    Copy b(path, {[](Records& p) {  // 2: a boys' cell, and one that A changed too
                      sitUpsCell(p.tables, kBoy, 5, 3) = 22;
                      sitUpsCell(p.tables, kGirl, 5, 4) = 55;
                      saveTables(p);
                      expectShown(p, kGirl, 2, 11);
                  },
                  [](Records& p) {  // 5: award music off, the line printer again, quit
                      p.settings.awardMusic.set(false);
                      p.settings.linePrinter.set(true);
                      saveSettings(p);
                  }});
    ASSERT_TRUE(a.step());
    ASSERT_TRUE(b.step());
    ASSERT_TRUE(a.step());
    ASSERT_TRUE(a.step());
    ASSERT_TRUE(b.step());
    EXPECT_EQ(a.finish(), "");
    EXPECT_EQ(b.finish(),
              "ksm: cells that another copy of the program had also changed were saved with this copy's points: 1 "
              "of Sit-Ups\n"
              "ksm: settings that another copy of the program had also changed were saved with this copy's: "
              "printer\n");
    Records file;
    file.programPath = path;
    loadDataTail(file);
    EXPECT_EQ(sitUpsCell(file.tables, kGirl, 5, 2), 11) << "A's cell";
    EXPECT_EQ(sitUpsCell(file.tables, kBoy, 5, 3), 22) << "B's cell";
    EXPECT_EQ(sitUpsCell(file.tables, kGirl, 5, 4), 55) << "the cell both changed: B saved last";
    ScoreTables others = file.tables, delivered_tables = pointTables();
    for (auto [g, reps] : {std::pair{kGirl, 2}, {kBoy, 3}, {kGirl, 4}})
        sitUpsCell(others, g, 5, reps) = sitUpsCell(delivered_tables, g, 5, reps);
    EXPECT_TRUE(tableBlock(others) == tableBlock(delivered_tables)) << "no other cell changed";
    EXPECT_EQ(settingsBytes(file.settings), settingsBytes(settingsOf({-1, 0, -1, 0})));
}

// One shuttle-run cell fought over, each copy saving it twice: each counts
// it once, and the copy whose points another saved over again says so.
TEST(TailMerge, ACellFoughtOverIsCountedOnceAndItsLastSaverNamedTruly) {
    TempDir dir;
    const std::string path = dir.file("ksm");
    writeFile(path, fixtureProgramBytes(settingsOf({-1, -1, 0x5903, -1}), pointTables(), patternTexts()));
    auto saving = [](int16_t points) {
        return [points](Records& p) {
            shuttleRunCell(p.tables, kBoy, 12, 1, 5) = points;
            saveTables(p);
        };
    };
    Copy a(path, {saving(1), saving(3)});
    Copy b(path, {saving(2), saving(4)});
    for (Copy* copy : {&a, &b, &a, &b}) ASSERT_TRUE(copy->step());
    EXPECT_EQ(a.finish(),
              "ksm: cells that this copy saved over another copy's were saved over again by another copy since: 1 of "
              "Shuttle-Run\n");
    EXPECT_EQ(b.finish(),
              "ksm: cells that another copy of the program had also changed were saved with this copy's points: 1 "
              "of Shuttle-Run\n");
}
