// Export and import on real files: the round trip leaves the program file
// byte for byte as it was, and every faulty import is refused with its line
// and column while the program file stays untouched.
#include "table_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "program_file_fixture.h"
#include "table_cells.h"
#include "table_csv.h"

namespace {

// The tests run the two shell operations on real files in a temporary folder and judge them by
// exit status, message and the bytes left on disk. A typical test builds a program file, exports
// its tables, replaces or spoils one of the two files, then imports and compares the program file
// with an earlier copy. Two tests walk through tables of cases, one of faulty CSV texts and one of
// refusals by the file system or a damaged program file. The fixture holds the paths and streams
// that a test and its helpers share, so a case that changes a path changes what the next operation
// works on.
struct Transfer : ::testing::Test {
    TempDir dir;
    // Both paths are built from `dir`, so it must stay declared above them: members are
    // initialised in the order of declaration.
    std::string program = dir.file("ksm"), csv = dir.file("tables.csv");
    std::istringstream in;
    std::ostringstream out, err;
    Settings settings = settingsOf({-1, 0, 0x5903, -1});

    // Settings and pattern texts are the same in every file built here, so two such files differ
    // by their tables alone.
    std::string programWith(const ScoreTables& tables) { return fixtureProgramBytes(settings, tables, patternTexts()); }
    // Clears `err` first, so that a test sees the message of the latest operation only; `out` is
    // left to gather.
    int importFile() {
        err.str("");
        return importTables(program, csv, in, err);
    }
    int exportFile(const std::string& to) {
        err.str("");
        return exportTables(program, to, out, err);
    }
};

TEST_F(Transfer, ExportThenImportOfTheDeliveredTablesLeavesTheProgramFileByteForByte) {
    const std::string delivered = readFile(std::string(KSM_PROGRAM_FILE));
    writeFile(program, delivered);
    ASSERT_EQ(exportFile(csv), 0) << err.str();
    ASSERT_EQ(importFile(), 0) << err.str();
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(readFile(program) == delivered);
    EXPECT_EQ(err.str(), "");
}

TEST_F(Transfer, ImportBringsAnotherCopysTablesAndNothingElse) {
    const std::string source = programWith(pointTables(1));
    writeFile(program, source);
    ASSERT_EQ(exportFile(csv), 0) << err.str();
    writeFile(program, programWith(pointTables(2)));
    ASSERT_EQ(importFile(), 0) << err.str();
    // Equality with the first file shows both that its tables came back and that nothing around
    // them moved.
    EXPECT_TRUE(readFile(program) == source);
}

// One way to spoil a good export. `change` gets the lines without their line ends and may edit,
// add or remove them; `where` and `says` are parts that the message must contain.
struct BadFile {
    const char* name;
    std::function<void(std::vector<std::string>&)> change;
    std::string where;  // "line:column"
    std::string says;
};

TEST_F(Transfer, EveryFaultyFileIsRefusedWithItsLineAndColumnAndChangesNothing) {
    writeFile(program, programWith(pointTables(1)));
    ASSERT_EQ(exportFile(csv), 0);
    std::vector<std::string> good;
    {
        std::istringstream in(readFile(csv));
        for (std::string line; std::getline(in, line);) good.push_back(line);
    }
    // Since the header is counted, this is also the number of the last line.
    const int rows = static_cast<int>(good.size());  // the header and every row
    const std::string header = good[0];
    // The column, counted from 1, where field `index`, counted from 0, begins. For
    // "Sit-Ups,Girl,4,..." and index 3 the start moves over 8 and 13 to 15, which gives column 16.
    // The line needs at least `index` commas, none of them inside quotes.
    auto columnOf = [](const std::string& line, int index) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
        return start + 1;
    };
    // For the last field no further comma is found; the count is then far too large and `replace`
    // stops at the end of the line, so index 17 works like the others.
    auto setField = [](std::string& line, int index, const std::string& text) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
        line.replace(start, line.find(',', start) - start, text);
    };
    // The line number that a row appended to the good file gets.
    const std::string end = std::to_string(rows + 1);
    // Places are worked out from the good lines, as a changed field still starts where it did. A
    // line cut at its last comma is faulted just past its new end, which is that comma's old
    // column; an added ",5" is faulted at the 5, two past the old end. Missing rows are reported
    // on the line after the last: keeping 3 lines gives 4:1. The zip text is given a length
    // because it holds zero bytes.
    const std::vector<BadFile> cases = {
        {"header renamed", [&](auto& l) { setField(l[0], 16, "18"); }, "1:" + std::to_string(header.find("Coll") + 1),
         "should read \"Coll\""},
        {"header short", [](auto& l) { l[0].resize(l[0].rfind(',')); }, "1:" + std::to_string(header.rfind(',') + 1),
         "the header ends after 17 columns"},
        {"row missing", [](auto& l) { l.erase(l.begin() + 5); }, std::to_string(rows) + ":1",
         "without the row for Sit-Ups, Girl, 6"},
        {"rows missing", [](auto& l) { l.resize(3); }, "4:1", "and 1209 more"},
        {"row of no table", [](auto& l) { l.push_back("Chin-Ups" + l[1].substr(7)); }, end + ":1",
         "no table is called \"Chin-Ups\""},
        {"row twice", [](auto& l) { l.push_back(l[7]); }, end + ":1", "comes twice; it is on line 8 too"},
        {"column missing", [](auto& l) { l[2].resize(l[2].rfind(',')); }, "3:" + std::to_string(good[2].rfind(',') + 1),
         "the row ends after 17 columns"},
        {"column too many", [](auto& l) { l[2] += ",5"; }, "3:" + std::to_string(good[2].size() + 2),
         "a column after the points for Meet"},
        {"points above 100", [&](auto& l) { setField(l[3], 3, "101"); }, "4:16", "the points for 5 are \"101\""},
        {"points below -99", [&](auto& l) { setField(l[3], 4, "-100"); }, "4:" + std::to_string(columnOf(good[3], 4)),
         "the points for 6 are \"-100\"; points are a whole number from -99 to 100"},
        {"a sign alone", [&](auto& l) { setField(l[3], 4, "-"); }, "4:" + std::to_string(columnOf(good[3], 4)),
         "the points for 6 are \"-\""},
        {"points not whole", [&](auto& l) { setField(l[3], 17, "7.5"); }, "4:" + std::to_string(columnOf(good[3], 17)),
         "the points for Meet are \"7.5\""},
        {"points empty", [&](auto& l) { setField(l[3], 5, ""); }, "4:" + std::to_string(columnOf(good[3], 5)),
         "the points for 7 are \"\""},
        {"count out of range", [&](auto& l) { setField(l[3], 2, "1"); }, "4:14",
         "\"1\" is not a measurement of the Sit-Ups table, which runs from 2 to 101"},
        {"inches without their mark", [&](auto& l) { setField(l[321], 2, "5'10"); }, "322:16",
         "\"5'10\" is not a measurement of the Long-Jump table, which runs from 3'0\" to 9'11\""},
        {"seconds in one digit", [&](auto& l) { setField(l[621], 2, "1:5"); }, "622:18",
         "\"1:5\" is not a measurement of the Shuttle-Run table, which runs from 0:00 to 2:59"},
        {"modified table for boys", [&](auto& l) { setField(l[rows - 1], 1, "Boy"); }, std::to_string(rows) + ":14",
         "the Mod Pull-Ups table is for girls"},
        {"gender misspelt", [&](auto& l) { setField(l[1], 1, "girl"); }, "2:9", "the gender is Girl or Boy"},
        {"quote left open", [](auto& l) { l[2] = "\"" + l[2]; }, "3:1", "a quoted field is not closed"},
        {"an empty line", [](auto& l) { l.insert(l.begin() + 2, ""); }, "3:1", "an empty line"},
        {"empty file", [](auto& l) { l.clear(); }, "1:1", "the file is empty"},
        {"a spreadsheet file", [](auto& l) { l = {std::string("PK\x03\x04\x14\0\0\0", 8) + "[Content_Types].xml"}; },
         "1:1", "the file is a spreadsheet (zip) file; save the tables as CSV"},
        {"random bytes",
         [](auto& l) {
             std::mt19937 random(15);
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(random());
             l = {bytes};
         },
         "1:", ""},
    };
    // Read once for all cases: the program file is not restored between them, so a change made by
    // one import would also fail those after it.
    const std::string before = readFile(program);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = good;
        c.change(lines);
        std::string text;
        // With no lines left this writes a file of zero bytes, which is the empty file case.
        for (const std::string& line : lines) text += line + "\n";
        writeFile(csv, text);
        EXPECT_EQ(importFile(), 1);
        EXPECT_NE(err.str().find("ksm: " + csv + ":" + c.where), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing was imported"), std::string::npos);
        const std::string message = err.str();
        // Where char is signed, bytes from 0x80 up are negative and fail as well, so the message
        // has to be plain ASCII.
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) { return c == '\n' || c >= ' '; }))
            << "the message must not carry control bytes";
        EXPECT_TRUE(readFile(program) == before);
    }
}

TEST_F(Transfer, AFileWithWindowsLineEndsIsAccepted) {
    const std::string source = programWith(pointTables(1));
    writeFile(program, source);
    ASSERT_EQ(exportFile(csv), 0);
    std::string text = readFile(csv), windows;
    // Both arms must be strings, since a line end turns into two characters.
    for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(csv, windows);
    writeFile(program, programWith(pointTables(2)));
    ASSERT_EQ(importFile(), 0) << err.str();
    EXPECT_TRUE(readFile(program) == source);
}

// One reason for an operation to fail. `setUp` runs after a good export and may alter the files,
// the folder or the fixture's own paths.
struct Refusal {
    const char* name;
    std::function<void(Transfer&)> setUp;
    bool import;       // else the export
    bool asNobody;     // run by a user other than the file's owner
    std::string says;  // after "ksm: "; {P} stands for the program file, {C} the CSV file, {D} the folder
};

// Runs the operation, as the unprivileged user where asked.
int refused(Transfer& t, const Refusal& r) {
    auto run = [&] { return r.import ? t.importFile() : t.exportFile(t.csv); };
    // Anyone but root is already held by the folder's mode, so the operation can run in this
    // process.
    if (!r.asNobody || ::geteuid() != 0) return run();
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    // Root given up cannot be taken back, so only a child process gives it up and the later cases
    // keep their rights.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // The group goes first, because after `setuid` the process may no longer change it. Status
        // 9 cannot be mistaken for the operation's own 0 or 1.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(9);
        int status = run();
        const std::string said = t.err.str();
        // The child's `err` is a copy that the parent never sees, so the message travels through
        // the pipe.
        [[maybe_unused]] ssize_t n = ::write(ends[1], said.data(), said.size());
        ::_exit(status);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[512];
    // Reading ends only when no write end is open, hence the parent closes its own first. Reading
    // before waiting keeps a long message from blocking the child on a full pipe.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    t.err.str(said);
    // A child ended by a signal gives -1, which no case expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Transfer, EveryRefusalSaysItsCauseAndChangesNothing) {
    const std::vector<Refusal> cases = {
        {"a read-only program file", [](Transfer& t) { ::chmod(t.program.c_str(), 0444); }, true, false,
         "cannot write the tables into {P}: the program file {P} is read-only"},
        {"a program file with a second hard link",
         [](Transfer& t) { ASSERT_EQ(::link(t.program.c_str(), (t.program + ".2").c_str()), 0); }, true, false,
         "cannot write the tables into {P}: the program file {P} has 2 hard links, which a new copy would split"},
        {"a folder that may not be written",
         [](Transfer& t) {
             // Root gives both files to the unprivileged user, so that the folder alone stands in
             // the way of the import.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(t.program.c_str(), 65534, 65534), 0);
                 ASSERT_EQ(::chown(t.csv.c_str(), 65534, 65534), 0);
                 ::chmod(t.dir.path.c_str(), 0755);  // root's, and closed to anyone else
             } else {
                 ::chmod(t.dir.path.c_str(), 0555);
             }
         },
         true, true,
         "cannot write the tables into {P}: cannot make a new copy of the program file in {D}: Permission denied"},
        {"a damaged program file, imported into",
         [](Transfer& t) { writeFile(t.program, readFile(t.program) + "more"); }, true, false,
         "cannot read the tables of {P}: the data tail of {P} is cut short or damaged; rebuild or reinstall it"},
        {"a damaged program file, exported from",
         [](Transfer& t) { writeFile(t.program, readFile(t.program).substr(0, 5000)); }, false, false,
         "cannot read the tables of {P}: the data tail of {P} is cut short or damaged; rebuild or reinstall it"},
        {"no program file", [](Transfer& t) { ::unlink(t.program.c_str()); }, false, false,
         "cannot read the tables of {P}: cannot open {P}: No such file or directory"},
        {"no such CSV file", [](Transfer& t) { ::unlink(t.csv.c_str()); }, true, false,
         "cannot read {C}: No such file or directory"},
        {"an export into a folder that is not there", [](Transfer& t) { t.csv = t.dir.file("no/such.csv"); }, false,
         false, "cannot write {C}: No such file or directory"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, since modes, links and damage from one would disturb the
        // next.
        TempDir fresh;
        Transfer& t = *this;
        program = fresh.file("ksm"), csv = fresh.file("tables.csv");
        // `setUp` and the {D} mark reach the folder through `dir`, so it must name this case's
        // folder; the paths above are taken from `fresh` before the swap.
        std::swap(dir.path, fresh.path);
        writeFile(program, programWith(pointTables(1)));
        ASSERT_EQ(exportFile(csv), 0);
        writeFile(program, programWith(pointTables(2)));
        c.setUp(t);
        // Read after `setUp`, which may itself damage the file. A removed program file gives an
        // empty text, and the comparison below is then skipped.
        const std::string before = ::access(program.c_str(), F_OK) == 0 ? readFile(program) : "";
        EXPECT_EQ(refused(t, c), 1);
        std::string says = "ksm: " + c.says;
        // The marks are filled in only now because a case may have changed `csv`; each is three
        // characters long.
        for (auto [mark, text] : {std::pair{"{P}", program}, std::pair{"{C}", csv}, std::pair{"{D}", dir.path}})
            for (std::size_t at; (at = says.find(mark)) != std::string::npos;) says.replace(at, 3, text);
        // The line end is part of the search, so nothing may follow the expected reason on its
        // line.
        EXPECT_NE(err.str().find(says + "\n"), std::string::npos) << err.str();
        if (!before.empty()) {
            EXPECT_TRUE(readFile(program) == before);
        }
        ::chmod(dir.path.c_str(), 0700);
        // Gives each object its own folder back before `fresh` goes out of scope.
        std::swap(dir.path, fresh.path);
    }
}

// The export has to write into the existing file: a new file renamed over it would have another
// inode and leave the second link with the old text.
TEST_F(Transfer, AnExportOverAFileKeepsItsModeOwnerAndLinks) {
    writeFile(program, programWith(pointTables(1)));
    writeFile(csv, "an older export\n");
    ASSERT_EQ(::chmod(csv.c_str(), 0600), 0);
    if (::geteuid() == 0) {  // another owner: root alone may
        ASSERT_EQ(::chown(csv.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(::link(csv.c_str(), (csv + ".link").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(csv.c_str(), &before), 0);
    ASSERT_EQ(exportFile(csv), 0) << err.str();
    struct stat after {};
    ASSERT_EQ(::stat(csv.c_str(), &after), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, ::geteuid() == 0 ? 1234u : before.st_uid);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(readFile(csv + ".link"), tablesToCsv(pointTables(1)));
}

TEST_F(Transfer, AMinusIsTheStandardOutputAndInput) {
    ScoreTables edited = pointTables(1);
    sitUpsCell(edited, kGirl, 5, 2) = kLeastPoints;  // the editor's three columns' least
    // The two edited cells lie at the ends of the Sit-Ups range, 2 and 101, and carry the least
    // and the most points through the round trip.
    sitUpsCell(edited, kBoy, 19, 101) = kMostPoints;
    writeFile(program, programWith(edited));
    ASSERT_EQ(exportFile("-"), 0) << err.str();
    EXPECT_EQ(out.str(), tablesToCsv(edited));
    // Only the program file may be there: no file called "-" and no leftover copy.
    EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"ksm"});
    const std::string source = readFile(program);
    writeFile(program, programWith(pointTables(2)));
    in.str(out.str());
    // Cleared by hand, as the import is called directly here and not through the fixture's helper.
    err.str("");
    ASSERT_EQ(importTables(program, "-", in, err), 0) << err.str();
    EXPECT_TRUE(readFile(program) == source);
}

}  // namespace
