// Fault injection into the store: every step of a save that touches the disk
// fails in turn, and a save dies at each one; after each, the program file is
// the old one or the new one, whole, and the next save leaves no copy behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "data_tail.h"
#include "failure_code.h"
#include "injected_faults.h"
#include "program_file.h"
#include "program_file_fixture.h"

namespace {

struct StepCase {
    SaveStep step;
    const char* name;
    bool renamed;  // the new file is in place once this step is reached
};

const StepCase kSteps[] = {
    {SaveStep::CreateCopy, "create the copy", false},
    {SaveStep::SetMode, "set owner, mode and attributes", false},
    {SaveStep::Write, "write", false},
    {SaveStep::Sync, "fsync the copy", false},
    {SaveStep::Rename, "rename", false},
    {SaveStep::SyncFolder, "fsync the folder", true},
};

struct SaveFaults : ::testing::Test {
    TempDir dir;
    std::string path = dir.file("ksm");
    const Settings oldSettings = settingsOf({-1, -1, 0x5903, -1}), newSettings = settingsOf({0, -1, 0, 0});
    const std::string oldFile = fixtureProgramBytes(oldSettings, patternTables(), patternTexts());

    // The old file, written afresh and loaded.
    void loadOldFile(Records& p) {
        writeFile(path, oldFile);
        p.programPath = path;
        loadDataTail(p);
    }
    // The file's settings as loaded, which also shows it whole.
    std::optional<Settings> settingsNow() {
        Records p;
        p.programPath = path;
        try {
            loadDataTail(p);
        } catch (const Failure&) {
            return std::nullopt;
        }
        return p.settings;
    }
    void expectOldOrNew(bool expectNew) {
        std::optional<Settings> now = settingsNow();
        ASSERT_TRUE(now.has_value()) << "the program file is not whole";
        EXPECT_EQ(settingsBytes(*now), settingsBytes(expectNew ? newSettings : oldSettings));
    }
    // The next save of the same program, which changes a setting of the
    // file as it stands (the raw patch above left its base as loaded): it
    // writes, and tidies up.
    void expectNextSaveLeavesNoCopy(Records& p) {
        p.settingsBase = settingsNow().value_or(p.settingsBase);
        p.settingsBase.awardMusic.set(false);
        p.settings.awardMusic.set(true);
        saveSettings(p);
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
        std::optional<Settings> now = settingsNow();
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->awardMusic.word(), -1);
    }
};

}  // namespace

TEST_F(SaveFaults, EachStepFailingLeavesTheOldFileOrTheNewOneWholeAndNoCopy) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        Records p;
        loadOldFile(p);
        p.settings = newSettings;
        auto save = [&] {
            InjectedFaults faults([&](SaveStep s) { return s == c.step ? EIO : 0; });
            patchProgramFile(p.programPath, p.programImage, p.tailOffset, p.tailOffset, settingsBytes(p.settings));
        };
        EXPECT_EQ(failureCode(save), 72);  // the disk's error, reported
        expectOldOrNew(c.renamed);
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
        expectNextSaveLeavesNoCopy(p);
    }
}

TEST_F(SaveFaults, ASaveDyingAtEachStepLeavesTheOldFileOrTheNewOneWhole) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        Records p;
        loadOldFile(p);
        pid_t child = ::fork();
        if (child == 0) {
            p.settings = newSettings;
            InjectedFaults faults([&](SaveStep s) {
                if (s == c.step) ::_exit(3);
                return 0;
            });
            patchProgramFile(p.programPath, p.programImage, p.tailOffset, p.tailOffset, settingsBytes(p.settings));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 3);
        expectOldOrNew(c.renamed);
        // The dead save's file is the one loaded when it died before the
        // rename; after the rename the program goes on from the new file.
        if (c.renamed) {
            p.programImage = {};
            loadDataTail(p);
        }
        expectNextSaveLeavesNoCopy(p);
    }
}

// Another copy started just as a save renames its new file into place must
// be able to run it: the new file is no longer open for writing.
TEST_F(SaveFaults, TheRenamedFileCanBeRunAtOnce) {
    Records p;
    loadOldFile(p);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    int execError = 0;
    InjectedFaults faults([&](SaveStep s) {
        if (s != SaveStep::SyncFolder) return 0;
        pid_t child = ::fork();
        if (child == 0) {
            char* argv[] = {path.data(), nullptr};
            ::execv(path.c_str(), argv);  // not a program this system runs
            ::_exit(errno);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        execError = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return 0;
    });
    patchProgramFile(p.programPath, p.programImage, p.tailOffset, p.tailOffset, settingsBytes(newSettings));
    EXPECT_NE(execError, ETXTBSY);
    EXPECT_NE(execError, 0);
    expectOldOrNew(true);
}
