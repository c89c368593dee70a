// The store against damaged and replaced program files: a header or tail
// that does not hold together is error 62 with nothing written, and a save
// writes only to the very file that was loaded, keeping what it carries.
#include "program_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "data_tail.h"
#include "failure_code.h"
#include "image_end.h"
#include "program_file_fixture.h"
#include "table_cells.h"

namespace {

// A 64-bit little-endian ELF header, the section names behind it, `gap`
// spare bytes, then three section headers: none, the names and a section
// over the header. With no gap the image ends, and the tail starts, at 272.
constexpr std::size_t kElfNames = 64, kElfSections = 80, kElfTail = 272;
constexpr std::string_view kSectionNames{"\0.shstrtab\0.tab\0", 16};

void put(std::string& s, std::size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string elfProgram(const std::string& tail, std::size_t gap = 0) {
    const std::size_t sections = kElfSections + gap;
    std::string image(sections + 3 * 64, '\0');
    image.replace(0, 4, kElfMagic);
    image[4] = 2;             // 64-bit
    image[5] = 1;             // little-endian
    image[6] = 1;             // version
    put(image, 0x34, 64, 2);  // header size
    put(image, 0x28, sections, 8);
    put(image, 0x3A, 64, 2);  // 64 bytes each
    put(image, 0x3C, 3, 2);   // three of them
    put(image, 0x3E, 1, 2);   // the names in the second
    image.replace(kElfNames, kSectionNames.size(), kSectionNames);
    auto section = [&](int i, uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
        const std::size_t at = sections + 64 * i;
        put(image, at, name, 4);
        put(image, at + 4, type, 4);
        put(image, at + 24, offset, 8);
        put(image, at + 32, size, 8);
    };
    section(1, 1, 3, kElfNames, kSectionNames.size());
    section(2, 11, 1, 0, 64);
    return image + tail;
}

// The tail of the MZ fixture: everything behind its header.
std::string fixtureTail() {
    return fixtureProgramBytes(settingsOf({-1, -1, 0x5903, -1}), patternTables(), patternTexts())
        .substr(kFixtureTailOffset);
}

struct StoreTest : ::testing::Test {
    Records program;
    TempDir dir;
    std::string path = dir.file("ksm");

    void SetUp() override { program.programPath = path; }
    // Whether the path still names the file open on `fd`.
    bool sameFile(int fd) {
        struct stat open {
        }, named{};
        return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_ino == named.st_ino;
    }
};

struct HeaderCase {
    const char* name;
    std::function<void(std::string&)> damage;
    int expected;  // the load's failure, 0 for a load
};

}  // namespace

TEST_F(StoreTest, AProgramFileThatDoesNotHoldTogetherFailsWith62AndIsNotWritten) {
    const std::string tail = fixtureTail();
    const HeaderCase cases[] = {
        {"intact", [](std::string&) {}, 0},
        {"without the spare empty line", [](std::string& f) { f.resize(f.size() - 2); }, 0},
        {"section headers at 0", [](std::string& f) { put(f, 0x28, 0, 8); }, 62},
        // A header whose table offset is a few bytes off would put the tail
        // inside its first line, and the spare empty line make up the count.
        {"section headers 1 byte on", [](std::string& f) { put(f, 0x28, kElfSections + 1, 8); }, 62},
        {"section headers 2 bytes on", [](std::string& f) { put(f, 0x28, kElfSections + 2, 8); }, 62},
        {"section headers 64 bytes on", [](std::string& f) { put(f, 0x28, kElfSections + 64, 8); }, 62},
        {"section headers 2 bytes back", [](std::string& f) { put(f, 0x28, kElfSections - 2, 8); }, 62},
        {"a first section header that is not all zero", [](std::string& f) { f[kElfSections + 8] = 1; }, 62},
        {"a section of an unknown type", [](std::string& f) { put(f, kElfSections + 128 + 4, 0x10000, 4); }, 62},
        {"a section whose bytes run into the table",
         [](std::string& f) { put(f, kElfSections + 128 + 32, kElfSections + 1, 8); }, 62},
        {"a section beyond the end of the file", [](std::string& f) { put(f, kElfSections + 128 + 24, f.size(), 8); },
         62},
        {"section bytes that are not there may lie anywhere",
         [](std::string& f) {
             put(f, kElfSections + 128 + 4, 8, 4);  // no bits in the file
             put(f, kElfSections + 128 + 32, ~uint64_t{0}, 8);
         },
         0},
        {"no section names", [](std::string& f) { put(f, 0x3E, 0, 2); }, 62},
        {"section names in a section that is not there", [](std::string& f) { put(f, 0x3E, 3, 2); }, 62},
        {"section names that are not a string table", [](std::string& f) { put(f, 0x3E, 2, 2); }, 62},
        {"a name beyond the names", [](std::string& f) { put(f, kElfSections + 128, 16, 4); }, 62},
        {"a name without its end", [](std::string& f) { f[kElfNames + 15] = 'x'; }, 62},
        {"section headers beyond 4 GiB", [](std::string& f) { put(f, 0x2C, 1, 4); }, 62},
        {"an end that wraps around",
         [](std::string& f) {
             put(f, 0x28, ~uint64_t{0} - 63, 8);
             put(f, 0x3C, 1, 2);
         },
         62},
        {"section headers past the end of the file", [](std::string& f) { put(f, 0x28, f.size(), 8); }, 62},
        {"a class neither 32 nor 64 bits", [](std::string& f) { f[4] = 3; }, 62},
        {"32-bit class on a 64-bit header", [](std::string& f) { f[4] = 1; }, 62},
        {"big-endian byte order", [](std::string& f) { f[5] = 2; }, 62},
        {"an unknown byte order", [](std::string& f) { f[5] = 0; }, 62},
        {"a section header size that is no section header's",
         [](std::string& f) {
             put(f, 0x3A, 32, 2);
             put(f, 0x3C, 6, 2);
         },
         62},
        {"no section headers", [](std::string& f) { put(f, 0x3C, 0, 2); }, 62},
        {"a header cut short", [](std::string& f) { f.resize(40); }, 62},
        {"bytes after the spare empty line", [](std::string& f) { f += "more"; }, 62},
        {"a second spare line", [](std::string& f) { f += "\r\n"; }, 62},
        {"a document line of 80 characters",
         [](std::string& f) { f.replace(f.find("document 1 line 1 "), 0, std::string(80, 'x')); }, 62},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = elfProgram(tail);
        c.damage(file);
        writeFile(path, file);
        Records loaded;
        loaded.programPath = path;
        EXPECT_EQ(failureCode([&] { loadDataTail(loaded); }), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(loaded.tailOffset, kElfTail);
            EXPECT_EQ(loaded.settings.linePrinter.word(), 0x5903);
            EXPECT_EQ(loaded.texts.bookletText, patternTexts().bookletText);
        }
        EXPECT_TRUE(readFile(path) == file) << "the file was written";
    }
}

TEST_F(StoreTest, APageHeaderOfNoPagesIsDamaged) {
    std::string file = fixtureProgramBytes(Settings{}, patternTables(), patternTexts());
    file[4] = 0;  // no pages, yet bytes used in the last one
    writeFile(path, file);
    EXPECT_EQ(failureCode([&] { loadDataTail(program); }), 62);
}

namespace {

struct ReplacedCase {
    const char* name;
    // Done to the loaded file before the save; gives what the file holds then.
    std::function<std::string(const std::string& path, const std::string& loaded)> change;
    int expected;  // the save's failure
};

void replaceFile(const std::string& path, const std::string& bytes) {
    writeFile(path + ".new", bytes);
    std::filesystem::rename(path + ".new", path);
}

}  // namespace

TEST_F(StoreTest, ASaveWritesOnlyToAFileOfTheProgramThatWasLoaded) {
    const std::string tail = fixtureTail();
    const ReplacedCase cases[] = {
        {"replaced by a rebuilt file with its tail elsewhere",
         [&](const std::string& p, const std::string&) {
             std::string rebuilt = fixtureProgramBytes(Settings{}, patternTables(), patternTexts());
             replaceFile(p, rebuilt);
             return rebuilt;
         },
         75},
        {"replaced by another program with its tail in the same place",
         [&](const std::string& p, const std::string& loaded) {
             std::string other = loaded;
             other[kElfNames + 12] = 'x';  // a section renamed: another build
             replaceFile(p, other);
             return other;
         },
         75},
        {"rewritten in place with its tail elsewhere",
         [&](const std::string& p, const std::string&) {
             std::string moved = elfProgram(tail, 16);
             writeFile(p, moved);
             return moved;
         },
         75},
        {"rewritten in place and damaged",
         [](const std::string& p, const std::string& loaded) {
             std::string damaged = loaded;
             put(damaged, 0x28, 0, 8);
             writeFile(p, damaged);
             return damaged;
         },
         62},
        {"given a second hard link",
         [](const std::string& p, const std::string& loaded) {
             std::filesystem::create_hard_link(p, p + ".link");
             return loaded;
         },
         75},
        {"removed",
         [](const std::string& p, const std::string&) {
             std::filesystem::remove(p);
             return std::string();
         },
         53},
    };
    for (const ReplacedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path + ".link");
        const std::string loaded = elfProgram(tail);
        writeFile(path, loaded);
        Records p;
        p.programPath = path;
        loadDataTail(p);
        const std::string now = c.change(path, loaded);
        p.settings.glittering.set(false);
        sitUpsCell(p.tables, kGirl, 10, 50) = 1234;
        EXPECT_EQ(failureCode([&] { saveSettings(p); }), c.expected) << "settings";
        EXPECT_EQ(failureCode([&] { tableBlockPatch(p).carryOn(); }), c.expected) << "tables";
        EXPECT_TRUE(readFile(path) == now) << "the file was written";
        std::vector<std::string> left = dir.fileNames();
        std::erase(left, "ksm.link");
        EXPECT_EQ(left, now.empty() ? std::vector<std::string>{} : std::vector<std::string>{"ksm"});
    }
}

// Another copy of the program, started on the same file, or an import, renames
// a new file into place; each write goes on top of the file as it is then,
// an import's block whole (the merge of two copies' saves: tail_merge_test).
TEST_F(StoreTest, EachWriteGoesOnTopOfTheFileAsItIsThen) {
    writeFile(path, elfProgram(fixtureTail()));
    Records a, b;
    a.programPath = b.programPath = path;
    loadDataTail(a);
    loadDataTail(b);
    Records* savers[] = {&a, &b, &b, &a, &b};
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        Records& p = *savers[turn];
        sitUpsCell(p.tables, kGirl, 5 + turn, 2 + turn) = static_cast<int16_t>(100 + turn);
        p.settings.awardMusic = Setting::fromWord(static_cast<int16_t>(turn));
        tableBlockPatch(p).carryOn();
        Records now;
        now.programPath = path;
        loadDataTail(now);
        EXPECT_TRUE(tableBlock(now.tables) == tableBlock(p.tables)) << "the last import's block, whole";
        saveSettings(p);
        loadDataTail(now);
        EXPECT_EQ(settingsBytes(now.settings), settingsBytes(p.settings));
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
    }
}

TEST_F(StoreTest, ASaveAfterASaveFindsItsOwnCopy) {
    writeFile(path, elfProgram(fixtureTail()));
    loadDataTail(program);
    program.settings.glittering.set(false);
    saveSettings(program);
    sitUpsCell(program.tables, kBoy, 12, 40) = -3;
    tableBlockPatch(program).carryOn();
    Records reloaded;
    reloaded.programPath = path;
    loadDataTail(reloaded);
    EXPECT_EQ(reloaded.settings.glittering.word(), 0);
    EXPECT_EQ(sitUpsCell(reloaded.tables, kBoy, 12, 40), -3);
}

TEST_F(StoreTest, UnchangedBytesAreNotWritten) {
    writeFile(path, elfProgram(fixtureTail()));
    loadDataTail(program);
    // Held open, the file's inode cannot be handed to a new copy.
    int original = ::open(path.c_str(), O_RDONLY);
    saveSettings(program);
    tableBlockPatch(program).carryOn();
    EXPECT_TRUE(sameFile(original));
    program.settings.awardMusic.set(false);
    saveSettings(program);
    EXPECT_FALSE(sameFile(original));
    ::close(original);
}

TEST_F(StoreTest, AReplacedFileKeepsItsOwnerModeAclAndAttributes) {
    writeFile(path, elfProgram(fixtureTail()));
    const bool root = ::geteuid() == 0;  // root alone may give the file another owner
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    // user::rwx user:4321:rwx group::r-x mask::r-x other::---, in the
    // kernel's form (version 2, then tag, permissions and id per entry).
    std::string acl;
    auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
        std::string e(8, '\0');
        put(e, 0, tag, 2);
        put(e, 2, perm, 2);
        put(e, 4, id, 4);
        acl += e;
    };
    acl = std::string(4, '\0');
    put(acl, 0, 2, 4);
    entry(0x01, 7, ~0u);
    entry(0x02, 7, 4321);
    entry(0x04, 5, ~0u);
    entry(0x10, 5, ~0u);
    entry(0x20, 0, ~0u);
    ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
        << std::strerror(errno);
    ASSERT_EQ(::setxattr(path.c_str(), "user.kept", "yes", 3, 0), 0) << std::strerror(errno);
    auto attributes = [&] {
        char names[1024];
        ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
        std::vector<std::string> all;
        for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(names + i)) + 1) {
            char value[256];
            ssize_t v = ::getxattr(path.c_str(), names + i, value, sizeof value);
            all.push_back(std::string(names + i) + "=" + std::string(value, v > 0 ? v : 0));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const auto attributesBefore = attributes();

    loadDataTail(program);
    program.settings.modifiedTables.set(false);
    saveSettings(program);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, root ? 1234u : before.st_uid);
    EXPECT_EQ(after.st_gid, root ? 5678u : before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(attributes(), attributesBefore);
}

// A shell command whose program file cannot be found says why and goes no
// further; one that is found goes on with its path.
TEST(LocateForCommand, AFileNotFoundIsSaidAndStopsTheCommand) {
    std::ostringstream err;
    const ProgramLocator lost = []() -> std::string { throw Failure(53, "/proc/self/exe: not found"); };
    EXPECT_EQ(locateForCommand(lost, err), std::nullopt);
    EXPECT_EQ(err.str(), "ksm: /proc/self/exe: not found\n");
    std::ostringstream quiet;
    EXPECT_EQ(locateForCommand([] { return std::string("/usr/bin/ksm"); }, quiet), "/usr/bin/ksm");
    EXPECT_EQ(quiet.str(), "");
}
