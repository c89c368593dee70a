// A program file its user owns and may write, whose group is one the user
// is not in: the save keeps what it can (owner, mode), says the group it
// could not keep, and saves.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data_tail.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

constexpr uid_t kUser = 65534;

}  // namespace

TEST(SaveGroup, TheOwnerOutsideTheFilesGroupSavesAndIsToldTheGroupWasNotKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file a group its user is not in";
    TempDir dir;
    const std::string path = dir.file("ksm");
    writeFile(path, fixtureProgramBytes(settingsOf({-1, -1, 0x5903, -1}), pointTables(), patternTexts()));
    ASSERT_EQ(::chown(dir.path.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown(path.c_str(), kUser, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(1);
        std::string said;
        try {
            Records p;
            p.programPath = path;
            loadDataTail(p);
            sitUpsCell(p.tables, kGirl, 5, 2) = 77;
            ProgramFilePatch patch = tableSavePatch(p);
            patch.carryOn();
            takeSavedTables(p, patch);
            said = p.notices;
        } catch (const Failure& f) {
            said = "failed: " + failureReason(f);
        }
        [[maybe_unused]] ssize_t n = ::write(ends[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    ::chown(dir.path.c_str(), 0, 0);

    const group* own = ::getgrgid(kUser);
    EXPECT_EQ(said, "ksm: the new copy of " + path + " could not keep its group root (you are not in it; it now has " +
                        "yours, " + (own ? own->gr_name : std::to_string(kUser)) + ")\n");
    Records file;
    file.programPath = path;
    loadDataTail(file);
    EXPECT_EQ(sitUpsCell(file.tables, kGirl, 5, 2), 77);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}
