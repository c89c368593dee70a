// The data tail store: where the tail starts, loading, the failures of a
// missing or cut file, and saves that change only their own bytes and never
// leave a half-written program file.
#include "data_tail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "failure_code.h"
#include "image_end.h"
#include "injected_faults.h"
#include "program_file.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

std::string dosHeader(int lastPageBytes, int pages) {
    std::string h = "MZ";
    for (int v : {lastPageBytes, pages}) {
        h.push_back(static_cast<char>(v & 0xFF));
        h.push_back(static_cast<char>(v >> 8));
    }
    return h;
}

struct TailTest : ::testing::Test {
    Records program;
    TempDir dir;
    Settings settings = settingsOf({-1, 0, 0x5903, 1});
    ScoreTables tables = patternTables();
    DocumentTexts texts = patternTexts();
    std::string path = dir.file("ksm");

    void SetUp() override {
        writeFile(path, fixtureProgramBytes(settings, tables, texts));
        program.programPath = path;
    }
    int loadFailure() {
        return failureCode([&] { loadDataTail(program); });
    }
};

}  // namespace

TEST(TailOffset, FollowsTheHeaderOfTheFile) {
    auto file = [](std::string header) { return header + std::string(400 * 512, '\0'); };
    EXPECT_EQ(loadImageEnd(file(dosHeader(240, 354))), 353u * 512 + 240);
    EXPECT_EQ(loadImageEnd(file(dosHeader(0, 353))), 353u * 512);

    std::string elf = file(std::string(64, '\0'));
    elf.replace(0, 4, kElfMagic);
    elf[4] = 2;        // 64-bit
    elf[5] = 1;        // little-endian
    elf[6] = 1;        // version
    elf[0x34] = 64;    // header size
    elf[0x29] = 0x10;  // section headers at 0x1000
    elf[0x3A] = 64;    // 64 bytes each
    elf[0x3C] = 10;    // ten of them
    elf[0x3E] = 1;     // the second holds the section names,
    elf[0x1044] = 3;   // a string table
    elf[0x1058] = 64;  // of the one zero byte at 64
    elf[0x1060] = 1;
    EXPECT_EQ(loadImageEnd(elf), 0x1000u + 640);

    EXPECT_EQ(loadImageEnd("MZ\x10"), std::nullopt);  // a header cut short
}

TEST_F(TailTest, LoadsSettingsTablesAndTexts) {
    loadDataTail(program);
    EXPECT_EQ(program.tailOffset, kFixtureTailOffset);
    EXPECT_EQ(program.settings.modifiedTables.word(), -1);
    EXPECT_EQ(program.settings.glittering.word(), 0);
    EXPECT_EQ(program.settings.linePrinter.word(), 0x5903);
    EXPECT_EQ(program.settings.awardMusic.word(), 1);
    EXPECT_EQ(tableBlock(program.tables), tableBlock(tables));
    EXPECT_EQ(program.texts.entryFormText, texts.entryFormText);
    EXPECT_EQ(program.texts.annualRecordText, texts.annualRecordText);
    EXPECT_EQ(program.texts.bookletText, texts.bookletText);
}

TEST_F(TailTest, AFileCutAnywhereInsideTheTailFailsWith62) {
    const std::string whole = readFile(path);
    const std::size_t t = kFixtureTailOffset;
    for (std::size_t cut : {std::size_t{3}, t - 1, t, t + 7, t + 9, t + 8 + 36359, t + 36368, t + 36368 + 500,
                            whole.size() - 5, whole.size() - 3}) {
        writeFile(path, whole.substr(0, cut));
        EXPECT_EQ(loadFailure(), 62) << "cut at " << cut;
    }
    // Without the further empty line every one of the 922 lines is still there.
    writeFile(path, whole.substr(0, whole.size() - 2));
    EXPECT_EQ(loadFailure(), 0);
}

TEST_F(TailTest, AMissingFileFailsWith53) {
    program.programPath = dir.file("gone");
    EXPECT_EQ(loadFailure(), 53);
}

TEST_F(TailTest, SavingSettingsChangesOnlyTheSettingsWords) {
    const std::string before = readFile(path);
    loadDataTail(program);
    program.settings = settingsOf({0, -1, -1, 0});
    saveSettings(program);
    const std::string after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= kFixtureTailOffset && i < kFixtureTailOffset + 8) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_EQ(after.substr(kFixtureTailOffset, 8), std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);  // the new copy keeps the mode
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
}

// Any non-zero word reads as on; the word read is what is stored again
// until the setting is set, and from then on -1 or 0, even when it is set
// back to what it was.
TEST(SettingWords, ReadAsOnWhenNonZeroAndStoredAsReadUntilSet) {
    const struct {
        int16_t read;
        bool on;
    } cases[] = {{0, false}, {-1, true}, {0x5903, true}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Setting s = Setting::fromWord(c.read);
        EXPECT_EQ(s.on(), c.on);
        EXPECT_EQ(s.word(), c.read);
        s.set(!c.on);
        EXPECT_EQ(s.word(), c.on ? 0 : -1);
        s.set(c.on);
        EXPECT_EQ(s.word(), c.on ? -1 : 0);
    }
    EXPECT_EQ(Setting().word(), 0);
    EXPECT_EQ(Setting(true).word(), -1);
}

TEST_F(TailTest, SettingsLeftAloneGoBackAsTheyWereRead) {
    loadDataTail(program);
    program.settings.glittering.set(true);
    saveSettings(program);
    EXPECT_EQ(readFile(path).substr(kFixtureTailOffset, 8), std::string("\xFF\xFF\xFF\xFF\x03\x59\x01\x00", 8));
}

TEST_F(TailTest, TablesWrittenAndReadBackAreTheSameNegativesIncluded) {
    loadDataTail(program);
    sitUpsCell(program.tables, kBoy, 19, 101) = -32768;
    modPullUpsCell(program.tables, 12, 145) = -7;
    shuttleRunCell(program.tables, kGirl, 5, 2, 59) = 32767;
    const std::vector<int16_t> expected = tableBlock(program.tables);
    tableBlockPatch(program).carryOn();
    Records reloaded;
    reloaded.programPath = path;
    loadDataTail(reloaded);
    EXPECT_EQ(tableBlock(reloaded.tables), expected);
    EXPECT_EQ(reloaded.texts.bookletText, texts.bookletText);
    EXPECT_EQ(reloaded.settings.linePrinter.word(), 0x5903);
}

TEST_F(TailTest, AReadOnlyFileLoadsButItsWritesFailAndChangeNothing) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string before = readFile(path);
    ASSERT_EQ(loadFailure(), 0);
    program.settings.glittering.set(true);
    EXPECT_EQ(failureCode([&] { saveSettings(program); }), 70);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(TailTest, ACrashBetweenWritingAndRenamingLeavesTheOldFileWhole) {
    const std::string before = readFile(path);
    loadDataTail(program);
    pid_t child = ::fork();
    if (child == 0) {
        program.settings.awardMusic.set(false);
        InjectedFaults faults([](SaveStep step) {
            if (step == SaveStep::Rename) ::_exit(3);
            return 0;
        });
        patchProgramFile(path, program.programImage, program.tailOffset, program.tailOffset,
                         settingsBytes(program.settings));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);  // it died at the rename
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(dir.fileNames().size(), 2u);  // the dead save's copy is left

    program.settings.awardMusic.set(false);
    saveSettings(program);  // the next save tidies it away
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
    EXPECT_EQ(readFile(path).substr(kFixtureTailOffset + 6, 2), std::string("\0\0", 2));
}

// Two copies of the program saving at once take turns under the lock, and
// the second patches the first one's new file: both changes are kept whole.
TEST_F(TailTest, OfTwoProgramsSavingAtOnceEachSavesOnTopOfTheOther) {
    loadDataTail(program);
    const std::string before = readFile(path);
    auto saver = [&](uint64_t offset, char mark) {
        pid_t pid = ::fork();
        if (pid == 0) {
            try {
                patchProgramFile(path, program.programImage, program.tailOffset, offset, std::string(8, mark));
            } catch (const Failure&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return pid;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        writeFile(path, before);
        loadDataTail(program);
        pid_t a = saver(kFixtureTailOffset, 'A');             // the settings words
        pid_t b = saver(kFixtureTailOffset + 8 + 5000, 'b');  // cells of the table block
        int statusA = 0, statusB = 0;
        ::waitpid(a, &statusA, 0);
        ::waitpid(b, &statusB, 0);
        ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
        EXPECT_EQ(WEXITSTATUS(statusA), 0);
        EXPECT_EQ(WEXITSTATUS(statusB), 0);
        std::string expected = before;
        expected.replace(kFixtureTailOffset, 8, std::string(8, 'A'));
        expected.replace(kFixtureTailOffset + 8 + 5000, 8, std::string(8, 'b'));
        EXPECT_TRUE(readFile(path) == expected);
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
    }
}

TEST(LocateProgramFile, AsksTheSystemNotTheCommandLine) {
    std::string path = locateProgramFile();
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "ksm_tests");
}
