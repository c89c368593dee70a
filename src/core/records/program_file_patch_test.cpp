// A patch of the program file that fails part-way and is carried on: the
// same copy, from the byte that failed, and nothing of the old file lost if
// it is given up instead.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "program_file.h"
#include "program_file_fixture.h"
#include "records.h"

namespace {

struct ProgramFilePatchTest : testing::Test {
    TempDir dir;
    std::string path = dir.file("ksm");
    // Large enough to be written in several pieces.
    std::string before = std::string(300000, 'a');
    std::string bytes = std::string(1000, 'b');
    static constexpr uint64_t kOffset = 150000;

    void SetUp() override { writeFile(path, before); }
    std::string patched() const {
        std::string expected = before;
        expected.replace(kOffset, bytes.size(), bytes);
        return expected;
    }
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path), {}));
    }
};

int failureOf(ProgramFilePatch& patch) {
    try {
        patch.carryOn();
    } catch (const Failure& f) {
        return f.code;
    }
    return 0;
}

TEST_F(ProgramFilePatchTest, AFullDiskPartWayIsCarriedOnFromTheByteThatFailed) {
    ProgramFilePatch patch(path, kOffset, bytes);
    std::vector<uint64_t> writes;
    bool full = true;
    patch.beforeWrite = [&](uint64_t at) {
        writes.push_back(at);
        return at > 0 && full ? ENOSPC : 0;
    };
    EXPECT_EQ(failureOf(patch), ErrorCode::DiskFull);
    EXPECT_EQ(failureOf(patch), ErrorCode::DiskFull);  // still full
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(filesInDir(), 2u);  // the file and its unfinished copy

    full = false;
    EXPECT_EQ(failureOf(patch), 0);
    EXPECT_TRUE(patch.finished());
    EXPECT_EQ(readFile(path), patched());
    EXPECT_EQ(filesInDir(), 1u);
    // Every piece was written once: the retries start where the failure was.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[0], 0u);
    EXPECT_EQ(writes[1], writes[2]);
    EXPECT_EQ(writes[2], writes[3]);
    for (std::size_t i = 4; i < writes.size(); ++i) EXPECT_GT(writes[i], writes[i - 1]);
}

TEST_F(ProgramFilePatchTest, AGivenUpPatchLeavesTheFileAsItWasAndNoCopy) {
    {
        ProgramFilePatch patch(path, kOffset, bytes);
        patch.beforeWrite = [](uint64_t at) { return at > 0 ? EIO : 0; };
        EXPECT_EQ(failureOf(patch), ErrorCode::DiskMediaError);
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(ProgramFilePatchTest, DiskErrorsKeepTheirCodes) {
    const std::pair<int, int> cases[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EACCES, 70}, {EIO, 72}, {EBADF, 75}};
    for (auto [errnoValue, code] : cases) {
        ProgramFilePatch patch(path, kOffset, bytes);
        patch.beforeWrite = [errnoValue = errnoValue](uint64_t) { return errnoValue; };
        EXPECT_EQ(failureOf(patch), code) << errnoValue;
        EXPECT_FALSE(isPrinterFailure(code));
    }
    EXPECT_EQ(readFile(path), before);
}

}  // namespace
