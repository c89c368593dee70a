// Outputs written from the shell: a new file renamed over the old one with
// all the old one carries, links followed, hard links written in place, and
// what a killed run left removed by the next.
#include "output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

#include "program_file_fixture.h"

namespace {

// Each test gets a folder of its own, so the listings of file names can show that no temporary
// copy stays behind.
struct Output : ::testing::Test {
    TempDir dir;
    std::string target = dir.file("scored.csv");
    std::string why;

    struct stat statOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }
    bool write(const std::string& path, const std::string& bytes) {
        // Cleared first, so a reason left by an earlier write cannot be mistaken for this one's.
        why.clear();
        return writeOutputFile(path, bytes, why);
    }
};

}  // namespace

TEST_F(Output, ANewFileHasTheModeANewFileGets) {
    // The mask belongs to the whole process, so it is put back right after the write. With 027 the
    // 0666 asked for a new file becomes 0640.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(write(target, "new\n")) << why;
    ::umask(mask);
    EXPECT_EQ(readFile(target), "new\n");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"scored.csv"});
}

TEST_F(Output, AnOldFileIsReplacedWithItsOwnerModeAndAttributes) {
    writeFile(target, "an older output, longer than the new one\n");
    // A mode that a newly made file would not get by itself, so finding it afterwards shows that
    // it was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;  // root alone may give the file another owner
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(::setxattr(target.c_str(), "user.kept", "yes", 3, 0), 0) << std::strerror(errno);
    // Taken after the mode, owner and attribute are set, as this is the state the new file has to
    // match.
    const struct stat before = statOf(target);
    ASSERT_TRUE(write(target, "new\n")) << why;
    const struct stat after = statOf(target);
    EXPECT_EQ(readFile(target), "new\n");
    // The copy exists beside the old file before the rename, so the two cannot share an inode
    // number. An equal number would mean the old file was overwritten.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    char value[8] = {};
    EXPECT_EQ(::getxattr(target.c_str(), "user.kept", value, sizeof value), 3);
    EXPECT_STREQ(value, "yes");
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"scored.csv"});
}

TEST_F(Output, ALinkLeadsToTheFileItNamesWhichIsReplacedThere) {
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    writeFile(dir.file("real/out.csv"), "old\n");
    // Both links are relative, so each must be resolved from the folder that holds the link, not
    // from the working directory.
    ASSERT_EQ(::symlink("real/out.csv", dir.file("second").c_str()), 0);
    ASSERT_EQ(::symlink("second", target.c_str()), 0);  // a link to a link
    const ino_t before = statOf(dir.file("real/out.csv")).st_ino;
    ASSERT_TRUE(write(target, "new\n")) << why;
    struct stat link {};
    ASSERT_EQ(::lstat(target.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(readFile(dir.file("real/out.csv")), "new\n");
    EXPECT_NE(statOf(dir.file("real/out.csv")).st_ino, before);
    // Neither link was replaced by a file, and no copy was left in the links' folder.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"real", "scored.csv", "second"}));
    // A link that names no file yet makes it where it points.
    ASSERT_EQ(::symlink("real/made.csv", dir.file("dangling").c_str()), 0);
    // Following stops at a path that does not exist, and that path then becomes the target of a
    // new file.
    ASSERT_TRUE(write(dir.file("dangling"), "made\n")) << why;
    EXPECT_EQ(readFile(dir.file("real/made.csv")), "made\n");
}

TEST_F(Output, AFileWithAnotherHardLinkIsWrittenInPlace) {
    writeFile(target, "an older output, longer than the new one\n");
    ASSERT_EQ(::link(target.c_str(), dir.file("other").c_str()), 0);
    const ino_t before = statOf(target).st_ino;
    ASSERT_TRUE(write(target, "new\n")) << why;
    // A rename would leave the other name on the old content, so the inode must stay the same.
    EXPECT_EQ(statOf(target).st_ino, before);
    // The old content was longer, so this also shows that the file is cut to the new length.
    EXPECT_EQ(readFile(dir.file("other")), "new\n");
}

TEST_F(Output, WhatAKilledRunLeftIsRemovedButNotWhatALiveOneWrites) {
    writeFile(target, "old\n");
    // Shaped like a copy's name: a dot, the target's name, ".new-" and six characters.
    writeFile(dir.file(".scored.csv.new-Ab3xYz"), "half of a killed run's outp");
    // The same name with more after it does not have a copy's shape, so it has to survive.
    writeFile(dir.file(".scored.csv.new-Ab3xYz.keep"), "not such a copy");
    OutputFile live;
    ASSERT_TRUE(live.open(target, why)) << why;
    live.write("the live run's\n");
    // The three are the target, the ".keep" file and the live run's copy.
    EXPECT_EQ(dir.fileNames().size(), 3u) << "the killed run's copy left";
    OutputFile next;
    ASSERT_TRUE(next.open(target, why)) << why;
    next.write("the next run's\n");
    // The second open adds its own copy: target, ".keep" file and two live copies make four.
    EXPECT_EQ(dir.fileNames().size(), 4u) << "the killed run's copy removed, the live one's kept";
    // Both runs finish on the same target, and the one that finishes last decides its content.
    ASSERT_TRUE(live.finish(why)) << why;
    EXPECT_EQ(readFile(target), "the live run's\n");
    ASSERT_TRUE(next.finish(why)) << why;
    EXPECT_EQ(readFile(target), "the next run's\n");
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{".scored.csv.new-Ab3xYz.keep", "scored.csv"}));
}

TEST_F(Output, TheOldFileStaysWholeUntilTheNewOneIsAndWhenItIsGivenUp) {
    writeFile(target, "old\n");
    const std::string row(100, 'r');
    {
        OutputFile file;
        ASSERT_TRUE(file.open(target, why)) << why;
        // 2000 rows of 100 bytes are 200000, well over the 65536 at which pending bytes are
        // flushed, so most of them have reached the copy on disk before the target is read.
        for (int i = 0; i < 2000; ++i) file.write(row);  // past what is held back
        EXPECT_EQ(readFile(target), "old\n");
    }
    // Leaving the scope ran the destructor without finish, which drops the copy and does not touch
    // the target.
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"scored.csv"});
    OutputFile file;
    ASSERT_TRUE(file.open(target, why)) << why;
    for (int i = 0; i < 2000; ++i) file.write(row);
    ASSERT_TRUE(file.finish(why)) << why;
    EXPECT_EQ(readFile(target).size(), 200000u);
}

TEST_F(Output, WhatCannotBeWrittenIsRefusedWithItsReason) {
    EXPECT_FALSE(write(dir.path, "x")) << "a folder";
    EXPECT_EQ(why, "it is a directory");
    // Open does not refuse this one: with no folder to hold a copy it falls back to writing in
    // place, and finish reports the reason when it cannot create the file.
    EXPECT_FALSE(write(dir.file("no/such.csv"), "x"));
    EXPECT_EQ(why, std::strerror(ENOENT));
    // A link to itself, so following it uses up the allowed number of links and ends with ELOOP.
    ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
    EXPECT_FALSE(write(dir.file("loop"), "x"));
    EXPECT_EQ(why, std::strerror(ELOOP));
    // Not a regular file, so no copy is made and finish only flushes, with no sync or rename.
    EXPECT_TRUE(write("/dev/null", "x")) << why;  // a device, straight through
}

// /dev/stdout and /dev/fd/N lead into /proc, to what the shell opened: a
// pipe there has no name to replace, and a file taken with >> keeps what
// it held.
TEST_F(Output, AStreamNamedThroughProcIsWrittenThroughAfterWhatItHolds) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_TRUE(write("/dev/fd/" + std::to_string(pipeEnds[1]), "piped\n")) << why;
    ::close(pipeEnds[1]);
    char got[16] = {};
    // The write end is closed by now, so a missing output would show as a read of 0 bytes and not
    // as a test that hangs.
    EXPECT_EQ(::read(pipeEnds[0], got, sizeof got), 6);
    EXPECT_STREQ(got, "piped\n");
    ::close(pipeEnds[0]);

    writeFile(target, "earlier lines\n");
    const int appended = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appended, 0);
    const ino_t inode = statOf(target).st_ino;
    // The path is opened anew, in append mode, so the earlier lines stay and the new one follows
    // them.
    ASSERT_TRUE(write("/proc/self/fd/" + std::to_string(appended), "new\n")) << why;
    ::close(appended);
    EXPECT_EQ(readFile(target), "earlier lines\nnew\n");
    EXPECT_EQ(statOf(target).st_ino, inode) << "replaced";
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"scored.csv"});
}
