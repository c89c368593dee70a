// A patch of the program file that fails part-way and is carried on: the
// same copy, from the byte that failed, and nothing of the old file lost if
// it is given up instead.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "data_tail.h"
#include "failure_code.h"
#include "file_size_limit.h"
#include "injected_faults.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

struct ProgramFilePatchTest : testing::Test {
    Records program;
    TempDir dir;
    std::string before;

    void SetUp() override {
        before = fixtureProgramBytes(Settings{}, patternTables(), patternTexts());
        program.programPath = dir.file("ksm");
        writeFile(program.programPath, before);
        loadDataTail(program);
        pushUpsCell(program.tables, kBoy, 19, 60) = 1234;  // near the end of the block
    }
    std::string patched() const {
        std::string expected = before;
        expected.replace(kFixtureTailOffset + 8, kTableBlockBytes, tableBlockBytes(program.tables));
        return expected;
    }
};

int failureOf(ProgramFilePatch& patch) {
    return failureCode([&] { patch.carryOn(); });
}

TEST_F(ProgramFilePatchTest, AFullDiskPartWayIsCarriedOnFromTheByteThatFailed) {
    constexpr uint64_t kRoom = kFixtureTailOffset + 20000;
    ProgramFilePatch patch = tableBlockPatch(program);
    std::vector<uint64_t> writes;
    InjectedFaults faults({}, [&](uint64_t at) {
        writes.push_back(at);
        return 0;
    });
    {
        FileSizeLimit full(kRoom);
        EXPECT_EQ(failureOf(patch), ErrorCode::DiskFull);
        EXPECT_EQ(failureOf(patch), ErrorCode::DiskFull);  // still full
        EXPECT_EQ(readFile(program.programPath), before);
        EXPECT_EQ(dir.fileNames().size(), 2u);  // the file and its unfinished copy
    }
    EXPECT_EQ(failureOf(patch), 0);
    EXPECT_TRUE(patch.finished());
    EXPECT_EQ(readFile(program.programPath), patched());
    EXPECT_EQ(dir.fileNames().size(), 1u);
    // The first write stopped at the limit; every later one starts there or
    // beyond, so nothing before the failure was written twice.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[0], 0u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(writes[i], kRoom);
    for (std::size_t i = 4; i < writes.size(); ++i) EXPECT_GT(writes[i], writes[i - 1]);
}

TEST_F(ProgramFilePatchTest, AGivenUpPatchLeavesTheFileAsItWasAndNoCopy) {
    {
        ProgramFilePatch patch = tableBlockPatch(program);
        InjectedFaults faults({}, [](uint64_t) { return EIO; });
        EXPECT_EQ(failureOf(patch), ErrorCode::DiskMediaError);
        EXPECT_EQ(dir.fileNames().size(), 2u);
    }
    EXPECT_EQ(readFile(program.programPath), before);
    EXPECT_EQ(dir.fileNames().size(), 1u);
}

TEST_F(ProgramFilePatchTest, DiskErrorsKeepTheirCodes) {
    const std::pair<int, int> cases[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EACCES, 70}, {EIO, 72}};
    for (auto [errnoValue, code] : cases) {
        ProgramFilePatch patch = tableBlockPatch(program);
        InjectedFaults faults({}, [errnoValue = errnoValue](uint64_t) { return errnoValue; });
        EXPECT_EQ(failureOf(patch), code) << errnoValue;
        EXPECT_FALSE(isPrinterFailure(code));
    }
    EXPECT_EQ(readFile(program.programPath), before);
}

// The failure dialog waits without the lock: another copy's save or an
// import goes through meanwhile, and the retry saves on top of it.
TEST_F(ProgramFilePatchTest, AFailedPatchHoldsNoLockAndItsRetrySavesOnTopOfTheSaveInBetween) {
    ProgramFilePatch patch = tableBlockPatch(program);
    int fullWrites = 1;
    InjectedFaults faults({}, [&](uint64_t) { return fullWrites-- > 0 ? ENOSPC : 0; });
    EXPECT_EQ(failureOf(patch), ErrorCode::DiskFull);

    Records other;
    other.programPath = program.programPath;
    loadDataTail(other);
    sitUpsCell(other.tables, kGirl, 5, 2) = 77;
    other.settings.glittering.set(true);
    ProgramFilePatch import = tableBlockPatch(other);
    import.lockWait = std::chrono::milliseconds(0);
    EXPECT_EQ(failureOf(import), 0);
    saveSettings(other);

    EXPECT_EQ(failureOf(patch), 0);
    std::string expected = patched();
    expected.replace(kFixtureTailOffset, kSettingsBytes, settingsBytes(other.settings));
    EXPECT_TRUE(readFile(program.programPath) == expected) << "this save's whole block over the other's file";
    EXPECT_EQ(dir.fileNames().size(), 1u);
}

TEST_F(ProgramFilePatchTest, AHeldLockIsWaitedForAWhileAndSaidOnce) {
    FolderLock held;
    held.take(dir.path, true);
    ProgramFilePatch patch = tableBlockPatch(program);
    patch.lockWait = std::chrono::milliseconds(100);
    int said = 0;
    patch.onLockWait = [&] { ++said; };
    try {
        patch.carryOn();
        ADD_FAILURE() << "saved under another's lock";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, ErrorCode::PathFileAccess);
        EXPECT_EQ(failureReason(f),
                  "another copy of the program is still saving into " + dir.path + "; try again when it has finished");
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(readFile(program.programPath), before);
    held.release();
    EXPECT_EQ(failureOf(patch), 0);
    EXPECT_EQ(readFile(program.programPath), patched());
}

}  // namespace
