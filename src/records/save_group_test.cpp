// A program file its user owns and may write, whose group is one the user
// is not in: the save keeps what it can (owner, mode), says the group it
// could not keep, and saves.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data_tail.h"
#include "program_file_fixture.h"
#include "table_cells.h"
#include "unprivileged.h"

TEST(SaveGroup, TheOwnerOutsideTheFilesGroupSavesAndIsToldTheGroupWasNotKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file a group its user is not in";
    TempDir dir;
    const std::string path = dir.file("ksm");
    writeFile(path, fixtureProgramBytes(settingsOf({-1, -1, 0x5903, -1}), pointTables(), patternTexts()));
    ASSERT_EQ(::chown(dir.path.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
    ASSERT_EQ(::chown(path.c_str(), kUnprivilegedUser, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    const std::string said = asUnprivileged([&] {
        try {
            Records p;
            p.programPath = path;
            loadDataTail(p);
            sitUpsCell(p.tables, kGirl, 5, 2) = 77;
            ProgramFilePatch patch = tableSavePatch(p);
            patch.carryOn();
            takeSavedTables(p, patch);
            return p.notices;
        } catch (const Failure& f) {
            return "failed: " + failureReason(f);
        }
    });
    ::chown(dir.path.c_str(), 0, 0);

    const group* own = ::getgrgid(kUnprivilegedUser);
    EXPECT_EQ(said, "ksm: the new copy of " + path + " could not keep its group root (you are not in it; it now has " +
                        "yours, " + (own ? own->gr_name : std::to_string(kUnprivilegedUser)) + ")\n");
    Records file;
    file.programPath = path;
    loadDataTail(file);
    EXPECT_EQ(sitUpsCell(file.tables, kGirl, 5, 2), 77);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUnprivilegedUser);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}
