// The class screen on the headless console: a pupil typed in and scored as
// each cell is left, a refused result marked with its reason, undo, the
// question on leaving with changes, sorting and finding, and a file that
// changes on disk while it is open merged on saving.
#include "class_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "class_list.h"
#include "golden.h"
#include "headless_console.h"
#include "screen_text.h"
#include "table_cells.h"

namespace {

const char kHeader[] = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n";
const Key kEsc{KeyChar::Esc, Scan::Esc}, kTab{KeyChar::Tab, Scan::Tab}, kF3{0, Scan::F3}, kDown{0, Scan::Down};
const uint8_t kRefusedLook = makeAttribute(Colour::BrightWhite, Colour::Magenta);

// Girl, age 10: 60 + 50 + 40 + 50 + 50 = 250; boy, age 12: 30 + 20 + 10 +
// 5 + 100 = 165; every other cell 0.
void fillFixture(ScoreTables& t) {
    sitUpsCell(t, kGirl, 10, 30) = 60;
    pushUpsCell(t, kGirl, 10, 20) = 50;
    longJumpCell(t, kGirl, 10, 5, 10) = 40;
    pullUpsCell(t, kGirl, 10, 5) = 50;
    shuttleRunCell(t, kGirl, 10, 1, 5) = 50;
    sitUpsCell(t, kBoy, 12, 40) = 30;
    pushUpsCell(t, kBoy, 12, 30) = 20;
    longJumpCell(t, kBoy, 12, 6, 0) = 10;
    pullUpsCell(t, kBoy, 12, 10) = 5;
    shuttleRunCell(t, kBoy, 12, 0, 48) = 100;
}

struct ClassScreenTest : testing::Test {
    HeadlessConsole hc;
    Program program{hc.console};
    std::filesystem::path folder;
    std::string path;

    void SetUp() override {
        fillFixture(program.tables);
        folder = std::filesystem::temp_directory_path() / ("ksm_class_screen_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "class.csv").string();
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void writeFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string readFile() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Cells typed one after another, Tab between them, Enter after the last.
    void typeRow(const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            hc.backend.typeText(cells[i]);
            if (i + 1 < cells.size()) hc.backend.type(kTab);
        }
        hc.backend.typeText("\r");
    }
    void runUntilExhausted() { EXPECT_THROW(runClassScreen(program, path), ScriptExhausted); }
    void runToEnd() {
        runClassScreen(program, path);
        EXPECT_TRUE(hc.backend.scriptDone());
    }
    std::string row(int r) { return screenText(hc.console, r, 1, 80); }
    std::string commandWrites(const std::string& text) {
        ClassList list;
        EXPECT_FALSE(scoreClassList(text, program.tables, Setting(), list));
        return list.csv;
    }
};

void typeTwoPupils(ClassScreenTest& t) {
    t.typeRow({"Ann Lee", "Girl", "10", "30", "20", "5'10\"", "5", "1:05"});
    t.hc.backend.type(Key{0, Scan::Home});
    t.typeRow({"Bob", "b", "12", "40", "30", "6-0", "10", "48"});
}

TEST_F(ClassScreenTest, APupilTypedIntoANewClassIsScoredAndSaved) {
    program.settings.awardMusic = Setting(true);
    typeTwoPupils(*this);
    runUntilExhausted();
    // The tune once, when Ann's last result earned the award.
    int tunes = 0;
    for (const SoundEvent& e : hc.sound.events) tunes += e.kind == SoundEvent::Background;
    EXPECT_EQ(tunes, 1);
    EXPECT_TRUE(matchesGolden(hc.console, "class_screen_two_pupils.txt"));
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing is written before F3

    typeTwoPupils(*this);
    hc.backend.type(kF3);
    hc.backend.type(kEsc);  // saved: nothing is asked
    runToEnd();
    EXPECT_EQ(readFile(), commandWrites(std::string(kHeader) + "Ann Lee,Girl,10,30,20,\"5'10\"\"\",5,1:05\n" +
                                        "Bob,b,12,40,30,6-0,10,48\n"));
}

TEST_F(ClassScreenTest, ARefusedResultStaysWithItsReasonAndUndoTakesItBack) {
    writeFile(std::string(kHeader) + "Ann,Girl,10,30,20,5-10,5,1:05\n");
    auto typeRefused = [&] {
        for (int i = 0; i < 3; ++i) hc.backend.type(Key{0, Scan::Right});
        hc.backend.typeText("999\r");
        hc.backend.type(Key{0, Scan::Up});
    };
    typeRefused();
    runUntilExhausted();
    EXPECT_EQ(screenText(hc.console, 3, 25, 4), "999 ");
    EXPECT_NE(row(23).find("is refused"), std::string::npos) << row(23);
    typeRefused();
    hc.backend.type(Key{0, Scan::Right});
    runUntilExhausted();
    EXPECT_EQ(hc.console.cellAt(3, 25).attr, kRefusedLook);
    EXPECT_EQ(screenText(hc.console, 3, 74, 7), "    ?  ");  // no total, no award

    typeRefused();
    hc.backend.typeText("\x15");  // Ctrl-U
    hc.backend.type(kEsc);        // nothing left to ask about
    runToEnd();
    EXPECT_EQ(screenText(hc.console, 1, 1), std::string(80, ' '));  // left blank
}

TEST_F(ClassScreenTest, LeavingWithChangesAsks) {
    const std::string text = std::string(kHeader) + "Ann,Girl,10,30,20,5-10,5,1:05\n";
    writeFile(text);
    hc.backend.typeText("Anne\r");
    hc.backend.type(kEsc);
    runUntilExhausted();
    EXPECT_TRUE(matchesGolden(hc.console, "class_screen_leave.txt"));
    hc.backend.typeText("Anne\r");
    hc.backend.type(kEsc);
    hc.backend.typeText("l");
    runToEnd();
    EXPECT_EQ(readFile(), text);  // left without saving
}

TEST_F(ClassScreenTest, SortedAndFoundWithoutChangingTheFile) {
    const std::string text =
        std::string(kHeader) + "Cy,Boy,12,,,,,\nAnn,Girl,10,30,20,5-10,5,1:05\n" + "Bob,Boy,12,40,30,6-0,10,0:48\n";
    writeFile(text);
    const Key kF6{0, 64};
    hc.backend.type(kF6);  // by name
    hc.backend.wheel(Mouse::WheelUp);
    hc.backend.wheel(Mouse::WheelUp);  // the bar stays on Cy, now last, then goes up to Ann
    runUntilExhausted();
    EXPECT_EQ(hc.console.cellAt(3, 1).attr, makeAttribute(Colour::Yellow, Colour::Blue));
    EXPECT_EQ(screenText(hc.console, 3, 1, 3) + screenText(hc.console, 4, 1, 3) + screenText(hc.console, 5, 1, 3),
              "AnnBobCy ");
    hc.backend.type(kF6);
    hc.backend.type(kF6);  // by total, the unscored last
    hc.backend.typeText("/cy\r");
    runUntilExhausted();
    EXPECT_EQ(screenText(hc.console, 5, 1, 3), "Cy ");
    EXPECT_EQ(hc.console.cellAt(5, 1).attr, makeAttribute(Colour::Yellow, Colour::Blue));
    hc.backend.type(kF6);
    hc.backend.typeText("Cyd\r");
    hc.backend.type(kF6);          // the file's order again
    hc.backend.type(kF6);          // by name, and a pupil typed in under the last
    hc.backend.type(Key{0, 117});  // Ctrl-End
    hc.backend.type(kDown);
    hc.backend.typeText("Dee\r");
    hc.backend.type(kF3);
    hc.backend.type(kEsc);
    runToEnd();
    // In the file's own order.
    EXPECT_EQ(readFile(), commandWrites(std::string(kHeader) + "Cyd,Boy,12,,,,,\nAnn,Girl,10,30,20,5-10,5,1:05\n" +
                                        "Bob,Boy,12,40,30,6-0,10,0:48\nDee\n"));
}

TEST_F(ClassScreenTest, AFileChangedOnDiskIsMergedCellByCell) {
    writeFile(std::string(kHeader) + "Ann,Girl,10,30,20,5-10,5,1:05\nBob,Boy,12,40,30,6-0,10,0:48\n");
    // Ann's name typed here; Bob's age and Ann's own name changed on disk
    // meanwhile, as a spreadsheet saves: a new file in its place.
    bool changed = false;
    const TickHandle onDisk = hc.console.addTickHandler([&] {
        if (changed || hc.console.tickCount() < 5) return;
        changed = true;
        std::filesystem::remove(path);
        writeFile(std::string(kHeader) + "Annie,Girl,10,30,20,5-10,5,1:05\nBob,Boy,11,40,30,6-0,10,0:48\n");
    });
    hc.backend.typeText("Anne\r");
    hc.backend.pauseTicks(20);
    hc.backend.type(kF3);
    runUntilExhausted();
    // Ann's name was changed on both sides; the whole message fits its line.
    EXPECT_EQ(row(24), " Merged with the changes on disk; 1 cell(s) changed on both keep this copy's.   ");
    hc.backend.type(kEsc);
    runToEnd();
    ASSERT_TRUE(changed);
    EXPECT_EQ(readFile(), commandWrites(std::string(kHeader) + "Anne,Girl,10,30,20,5-10,5,1:05\n" +
                                        "Bob,Boy,11,40,30,6-0,10,0:48\n"));
}

}  // namespace

namespace {

TEST_F(ClassScreenTest, ASpreadsheetsLockIsSaidAndAFileNoLongerLinedUpIsAskedAbout) {
    const std::string text = std::string(kHeader) + "Ann,Girl,10,30,20,5-10,5,1:05\n";
    writeFile(text);
    std::ofstream(folder / ".~lock.class.csv#") << "C,Jo Teacher,school-pc,03.01.2027 14:00,file:///jo;\n";
    hc.backend.typeText("Anne\r");
    hc.backend.type(kF3);
    runUntilExhausted();
    EXPECT_NE(row(11).find("class.csv is open in a spreadsheet (by Jo Teacher)"), std::string::npos) << row(11);

    // Not saved while the lock is there; saved anyway, over a file that
    // has a pupil more on disk, only once that is answered.
    bool changed = false;
    const TickHandle onDisk = hc.console.addTickHandler([&] {
        if (changed) return;
        changed = true;
        writeFile(text + "Bob,Boy,12,40,30,6-0,10,0:48\n");
    });
    hc.backend.typeText("Anne\r");
    hc.backend.pauseTicks(5);
    hc.backend.type(kF3);
    hc.backend.type(kEsc);
    hc.backend.type(kF3);
    hc.backend.typeText("s");
    runUntilExhausted();
    EXPECT_EQ(readFile(), text + "Bob,Boy,12,40,30,6-0,10,0:48\n");  // nothing written yet
    bool asked = false;
    for (int r = 1; r <= kScreenRows; ++r) asked = asked || row(r).find("no longer line up") != std::string::npos;
    EXPECT_TRUE(asked);
    writeFile(text);
    changed = false;
    hc.backend.typeText("Anne\r");
    hc.backend.pauseTicks(5);
    hc.backend.type(kF3);
    hc.backend.typeText("s");
    hc.backend.typeText("o");
    hc.backend.type(kEsc);
    runToEnd();
    EXPECT_EQ(readFile(), commandWrites(std::string(kHeader) + "Anne,Girl,10,30,20,5-10,5,1:05\n"));
}

TEST_F(ClassScreenTest, AFileThatIsNoClassListIsSaidAndLeftAsItWas) {
    const std::string text = "Name,Age\nAnn,10\n";
    writeFile(text);
    hc.backend.type(kEsc);
    runToEnd();
    writeFile(text);
    runUntilExhausted();
    bool said = false;
    for (int r = 1; r <= kScreenRows; ++r)
        said = said || row(r).find("no column is headed gender") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(readFile(), text);
}

}  // namespace

namespace {

// A spreadsheet file opens as the sheet it shows, for looking, finding and
// printing; nothing typed, and F3 writes nothing into it.
TEST_F(ClassScreenTest, ASpreadsheetFileIsShownButNotChanged) {
    for (const char* name : {"class_sheet.xlsx", "class_sheet.ods"}) {
        SCOPED_TRACE(name);
        path = (folder / name).string();
        std::filesystem::copy_file(std::string(KSM_SOURCE_DIR) + "/tests/spreadsheet/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string before = readFile();
        hc.backend.typeText("Zed\r");
        hc.backend.type(Key{0, Scan::Insert});
        hc.backend.type(kF3);
        runUntilExhausted();
        EXPECT_NE(row(24).find("save it as CSV"), std::string::npos) << row(24);
        EXPECT_NE(row(1).find("Pupils"), std::string::npos);
        EXPECT_EQ(row(1).find("(changed)"), std::string::npos);
        EXPECT_EQ(row(3).find("Zed"), std::string::npos) << row(3);
        hc.backend.type(kEsc);  // nothing to ask about
        runToEnd();
        EXPECT_EQ(readFile(), before);
    }
}

}  // namespace

namespace {

// A result too long for its column shows as the program read it, or cut
// visibly with the whole text on the hint line; never as another value.
TEST_F(ClassScreenTest, ACellTooLongForItsColumnNeverReadsAsAnotherValue) {
    writeFile(std::string(kHeader) + "Ann,Girl,10,,,,,00:02:00\nBob,Boy,12,,,,,00:50:00\nCy,Boy,12,,,,,0:59.5\n" +
              "Annabel Montgomery,Girl,10,,,,,1:05\n");
    hc.backend.type(kDown);
    hc.backend.type(kDown);
    for (int i = 0; i < 7; ++i) hc.backend.type(Key{0, Scan::Right});
    runUntilExhausted();
    const int run = 49;
    EXPECT_EQ(screenText(hc.console, 3, run, 4), "2:00");
    EXPECT_EQ(screenText(hc.console, 4, run, 4), "0:50");
    EXPECT_EQ(screenText(hc.console, 5, run, 4), "0:5\xaf");
    EXPECT_EQ(screenText(hc.console, 6, 1, 13), "Annabel Mont\xaf");
    EXPECT_EQ(row(23).substr(0, 9), " 0:59.5  ") << row(23);
}

TEST_F(ClassScreenTest, AClassInAFolderThatDoesNotExistIsRefusedAtOnce) {
    path = (folder / "no" / "such" / "class.csv").string();
    runUntilExhausted();
    bool said = false;
    for (int r = 1; r <= kScreenRows; ++r) said = said || row(r).find("its folder does not exist") != std::string::npos;
    EXPECT_TRUE(said);
    hc.backend.type(kEsc);
    runToEnd();
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

}  // namespace
