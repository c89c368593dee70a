// The document sources' loader on small fixture directories (one fault per
// case), and the delivered forms and booklet against their layouts.
#include "document_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "cp437.h"

namespace fs = std::filesystem;

namespace {

// Writes a complete set of document files to a temporary directory and loads it with
// loadDocumentSources, checking order, count and conversion. Each fault case then spoils one file
// of the set and expects a SourceError with that file and line. The DocumentAssets tests load the
// delivered documents instead, cut the 922 lines into five texts and check titles, grids,
// certificate names and form feeds. The valid set must follow the loader's line counts and paging
// rules exactly, or a case would fail for a fault other than its own.
const std::string kFormFeed = "\f";
const std::string kFooterIndent(36, ' ');

// The number is padded to two digits, sheet 3 giving "booklet/sheet-03.txt". The result serves
// both as key in the map of sources and as path below the fixture directory.
std::string sheetFile(int sheet) {
    char name[32];
    std::snprintf(name, sizeof name, "booklet/sheet-%02d.txt", sheet);
    return name;
}

// A complete, valid set of sources: every line names its file and number,
// the booklet's paging lines stand where they belong, and one scoring-sheet
// line is 79 box-drawing characters (three UTF-8 bytes each).
std::map<std::string, std::vector<std::string>> validSources() {
    std::map<std::string, std::vector<std::string>> sources;
    auto fill = [&](const std::string& name, int count) {
        for (int n = 1; n <= count; ++n) sources[name].push_back(name + " " + std::to_string(n));
    };
    fill("entry_form.txt", 57);
    fill("scoring_sheet.txt", 58);
    fill("certificate_request.txt", 58);
    fill("annual_record.txt", 58);
    std::string box;
    for (int i = 0; i < 79; ++i) box += "═";
    sources["scoring_sheet.txt"][6] = box;
    // These add up to 691 lines; with the 57 + 3 * 58 = 231 lines of the forms they make the 922
    // that the loader returns.
    const int sheetLines[] = {58, 52, 59, 58, 58, 58, 58, 58, 58, 58, 58, 58};
    for (int sheet = 1; sheet <= 12; ++sheet) {
        std::string name = sheetFile(sheet);
        fill(name, sheetLines[sheet - 1]);
        // Paging lines overwrite filled lines instead of being added, so the counts stay right.
        // Sheet 3 gets both an opening form feed and a footer.
        if (sheet == 2 || sheet == 3) sources[name].front() = kFormFeed;
        if (sheet >= 3)
            sources[name].back() = kFooterIndent + "PAGE " + std::to_string(sheet - 2) + (sheet < 12 ? kFormFeed : "");
    }
    return sources;
}

// Every line gets a line end, the last one too, because the loader refuses a file whose last line
// has none.
std::string render(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A fixture directory of its own, removed afterwards.
struct FixtureDir {
    fs::path dir;
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    explicit FixtureDir(const std::string& tag)
        : dir(fs::temp_directory_path() / ("document_sources_" + tag + "_" + std::to_string(getpid()))) {
        // Clears what an interrupted run with the same tag and process id may have left. The
        // booklet folder has to be made here, since opening a file for writing does not create its
        // directory.
        fs::remove_all(dir);
        fs::create_directories(dir / "booklet");
    }
    ~FixtureDir() { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps CR and LF bytes as given, which the line-end cases depend on. The
        // temporary stream is closed at the end of the statement, so the file is complete before
        // the loader opens it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    void writeAll(const std::map<std::string, std::vector<std::string>>& sources) const {
        for (const auto& [name, lines] : sources) write(name, render(lines));
    }
};

using Edit = std::function<void(std::vector<std::string>& lines, std::string& text)>;

// The test writes `text` to disk, not `lines`, so an edit of the lines must render them again to
// have an effect.
Edit setLine(int lineNo, std::string content) {
    // The parameters are captured by copy because the edit runs after this function has returned.
    return [=](std::vector<std::string>& lines, std::string& text) {
        lines[lineNo - 1] = content;
        text = render(lines);
    };
}
Edit appendLine(std::string content) {
    return [=](std::vector<std::string>& lines, std::string& text) {
        lines.push_back(content);
        text = render(lines);
    };
}
// The shortened text still ends in a line end, so the count is its only fault.
Edit dropLastLine() {
    return [](std::vector<std::string>& lines, std::string& text) {
        lines.pop_back();
        text = render(lines);
    };
}
// Works on the text alone: render ends every line, so a missing end cannot be expressed through
// the lines.
Edit dropFinalLineEnd() {
    return [](std::vector<std::string>&, std::string& text) { text.pop_back(); };
}

// `line` is the 1-based line the error must carry, and `message` need only occur somewhere in its
// text.
struct FaultCase {
    const char* label;
    std::string file;
    Edit edit;
    int line;
    std::string message;
};

TEST(DocumentSources, LoadsAllLinesInTheOrderOfStorage) {
    FixtureDir fixture("valid");
    fixture.writeAll(validSources());
    std::vector<std::string> lines = loadDocumentSources(fixture.dir);
    ASSERT_EQ(lines.size(), 922u);
    EXPECT_EQ(lines[0], "entry_form.txt 1");
    EXPECT_EQ(lines[56], "entry_form.txt 57");
    EXPECT_EQ(lines[57], "scoring_sheet.txt 1");
    EXPECT_EQ(lines[115], "certificate_request.txt 1");
    EXPECT_EQ(lines[173], "annual_record.txt 1");
    EXPECT_EQ(lines[231], "booklet/sheet-01.txt 1");
    // The box line: 79 characters, each one byte of code page 437.
    EXPECT_EQ(lines[57 + 6], std::string(79, '\xCD'));
    // Booklet lines 59 and 111, the first and the last footer.
    const int booklet = 231;
    EXPECT_EQ(lines[booklet + 58], kFormFeed);
    EXPECT_EQ(lines[booklet + 110], kFormFeed);
    // Sheets 1 to 3 have 58 + 52 + 59 = 169 lines, so the footer closing sheet 3 has index 168 in
    // the booklet.
    EXPECT_EQ(lines[booklet + 168], kFooterIndent + "PAGE 1" + kFormFeed);
    EXPECT_EQ(lines[921], kFooterIndent + "PAGE 10");
}

TEST(DocumentSources, RejectsEachFaultWithItsFileAndLine) {
    // A footer's number is its sheet less 2, so this one belongs to sheet 6. The cases put it on
    // sheet 5, where "PAGE 3" is due, and on sheet 6 with one blank too few.
    const std::string footer6 = kFooterIndent + "PAGE 4" + kFormFeed;
    // For a wrong count the loader reports the number of lines it read, hence 56 for a form of 57
    // and 59 for a sheet of 58. The female sign is a valid character of code page 437, but its
    // byte is that of the form feed, so it is refused after the conversion and not by it.
    const FaultCase cases[] = {
        {"character outside the code page", "entry_form.txt", setLine(3, "abc☃"), 3, "column 4: character U+2603"},
        {"malformed UTF-8", "entry_form.txt", setLine(2, "ab\xC3"), 2, "column 3: malformed UTF-8"},
        {"tab", "scoring_sheet.txt", setLine(5, "a\tb"), 5, "column 2: control character U+0009"},
        {"glyph whose byte is a control code", "certificate_request.txt", setLine(4, "x♀"), 4,
         "column 2: this glyph's byte is a printer control code"},
        {"CR before LF", "annual_record.txt", setLine(7, "text\r"), 7, "carriage return before the line end"},
        {"form feed in a form", "annual_record.txt", setLine(9, "a\f"), 9, "form feed in a form"},
        {"line of 80 characters", "entry_form.txt", setLine(10, std::string(80, 'x')), 10, "80 characters"},
        {"form one line short", "entry_form.txt", dropLastLine(), 56, "has 56 lines, expected 57"},
        {"sheet one line long", "booklet/sheet-04.txt", appendLine(""), 59, "has 59 lines, expected 58"},
        {"no line end after the last line", "booklet/sheet-01.txt", dropFinalLineEnd(), 58, "no line end"},
        {"form feed on the cover", "booklet/sheet-01.txt", setLine(30, kFormFeed), 30, "form feed out of place"},
        {"form feed inside a page", "booklet/sheet-07.txt", setLine(20, "see over\f"), 20, "form feed out of place"},
        {"opening line with text", "booklet/sheet-02.txt", setLine(1, "\fDear Director"), 1, "only a form feed"},
        {"opening form feed missing", "booklet/sheet-03.txt", setLine(1, ""), 1, "only a form feed"},
        {"footer with the wrong page", "booklet/sheet-05.txt", setLine(58, footer6), 58,
         "36 blanks, \"PAGE 3\" and a form feed"},
        {"footer one column left", "booklet/sheet-06.txt", setLine(58, footer6.substr(1)), 58, "\"PAGE 4\""},
        {"footer without its form feed", "booklet/sheet-11.txt", setLine(58, kFooterIndent + "PAGE 9"), 58,
         "\"PAGE 9\" and a form feed"},
        {"last footer with a form feed", "booklet/sheet-12.txt", setLine(58, kFooterIndent + "PAGE 10\f"), 58,
         "\"PAGE 10\" and no form feed"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The same tag serves all cases, because the directory is removed at the end of each
        // round, before the next one is made.
        FixtureDir fixture("fault");
        auto sources = validSources();
        fixture.writeAll(sources);
        // Rendered before the edit, since dropFinalLineEnd changes the text it is given and does
        // not build a new one.
        std::string text = render(sources[c.file]);
        c.edit(sources[c.file], text);
        fixture.write(c.file, text);
        try {
            loadDocumentSources(fixture.dir);
            ADD_FAILURE() << "no error";
        } catch (const SourceError& e) {
            EXPECT_EQ(e.file, (fixture.dir / c.file).string());
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(DocumentSources, AMissingFormIsAnError) {
    FixtureDir fixture("missing");
    auto sources = validSources();
    // The forms are read in their order of storage, so the entry form loads well and the error
    // comes from the second file.
    sources.erase("scoring_sheet.txt");
    fixture.writeAll(sources);
    try {
        loadDocumentSources(fixture.dir);
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.file, (fixture.dir / "scoring_sheet.txt").string());
    }
}

// ---- the delivered documents

const fs::path kAssets = fs::path(KSM_SOURCE_DIR) / "assets" / "documents";

struct Texts {
    std::vector<std::string> entry, scoring, request, record, booklet;
};

Texts deliveredTexts() {
    std::vector<std::string> all = loadDocumentSources(kAssets);
    auto take = [&](std::size_t from, std::size_t count) {
        return std::vector<std::string>(all.begin() + from, all.begin() + from + count);
    };
    // Each offset is the sum of the counts before it: 57, 57 + 58 = 115, 115 + 58 = 173 and 173 +
    // 58 = 231. The booklet takes the remaining 691 lines.
    return {take(0, 57), take(57, 58), take(115, 58), take(173, 58), take(231, 691)};
}

// Upper case, every run of blanks and line ends one blank: a name that
// wraps onto the next line still reads as one.
std::string flattened(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // The added blank stands for the line end, so "Ridge" closing one line and "   Runner
        // Award" on the next give "RIDGE RUNNER AWARD ".
        for (char ch : line + " ") {
            // The bytes are code page 437, and those from 0x80 up are negative where char is
            // signed; toupper may not be given such a value without the cast.
            char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            bool blank = up == ' ' || up == '\f';
            if (blank && (out.empty() || out.back() == ' ')) continue;
            out += blank ? ' ' : up;
        }
    }
    return out;
}

const char* const kCertificates[] = {
    "Brandell Trailblazer Award",          "Brandell Pathfinder Award",    "Brandell Ridge Runner Award",
    "Brandell Timber Wolf Award",          "Brandell Iron Oak Award",      "Brandell Silver Arrow Award",
    "Brandell Golden Stag Award",          "Brandell Mountain Lion Award", "Brandell Swift Falcon Award",
    "Brandell Steel Bridge Award",         "Brandell Northern Star Award", "Brandell High Summit Award",
    "Brandell Thunderbolt Award",          "Brandell Valor Crest Award",   "Brandell Orvane Laurel Award",
    "Brandell Champion's Medallion Award",
};

void expectAllCertificates(const std::vector<std::string>& lines) {
    std::string text = flattened(lines);
    // The name is flattened in the same way and so ends in a blank: it is found only where a
    // blank, a form feed or a line end follows it.
    for (const char* name : kCertificates) EXPECT_NE(text.find(flattened({name})), std::string::npos) << name;
}

// One byte is compared, which is enough as a glyph of code page 437 is a single byte. The
// positions are 0-based.
std::set<std::size_t> positionsOf(const std::string& line, std::string_view glyph) {
    std::set<std::size_t> at;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == glyph[0]) at.insert(i);
    return at;
}

TEST(DocumentAssets, FormsFollowTheirLayouts) {
    Texts t = deliveredTexts();
    // Titles (1-based columns 20 and 31).
    EXPECT_EQ(t.entry[0].find("PHYSICAL FITNESS INVITATIONAL MEET ENTRY FORM"), 19u);
    EXPECT_EQ(t.scoring[0].find("STUDENT SCORING SHEET"), 30u);
    EXPECT_NE(t.request[0].find("REQUEST FOR CERTIFICATES FORM"), std::string::npos);
    EXPECT_EQ(t.record[0], "");
    EXPECT_NE(t.record[1].find("STUDENT'S ANNUAL RECOGNITION CERTIFICATE RECORD (RCR FORM)"), std::string::npos);

    // Fill-in lines end in underscores at column 79.
    auto expectFillIns = [](const std::vector<std::string>& form, std::initializer_list<int> lineNos) {
        for (int n : lineNos) {
            EXPECT_EQ(form[n - 1].size(), 79u) << "line " << n;
            EXPECT_EQ(form[n - 1].back(), '_') << "line " << n;
        }
    };
    expectFillIns(t.entry, {3, 5, 7, 9, 11, 25, 27, 29, 31, 33, 35, 40, 48});
    expectFillIns(t.request, {3, 5, 7});
    expectFillIns(t.record, {5, 8, 10});

    EXPECT_EQ(t.request[11], std::string(79, '*'));
    EXPECT_EQ(t.record[10], std::string(79, '*'));
    const std::string reproduced = "Reproduced copies of this form can be made.";
    for (const std::string* line : {&t.entry[55], &t.request[57], &t.record[57]})
        EXPECT_NE(line->find(reproduced), std::string::npos) << *line;

    // The annual record's sixteen entries, each with its blanks at column 66.
    int blanks = 0;
    // Only the first run of blanks in a line is looked at, and it must start at index 65. Lines
    // without one do not count, so entries may have other lines between them.
    for (int n = 15; n <= 51; ++n)
        if (t.record[n - 1].find("______/___/___") == 65) ++blanks;
    EXPECT_EQ(blanks, 16);
    expectAllCertificates(t.request);
    expectAllCertificates(t.record);
}

TEST(DocumentAssets, ScoringSheetGridIsClosedAndAligned) {
    Texts t = deliveredTexts();
    auto line = [&](int n) -> const std::string& { return t.scoring[n - 1]; };
    auto framed = [](const std::string& l, std::string_view left, std::string_view right) {
        return l.size() > 2 && l.front() == left[0] && l.back() == right[0];
    };
    EXPECT_TRUE(framed(line(7), cp("╔"), cp("╗")));
    EXPECT_TRUE(framed(line(10), cp("╠"), cp("╣")));
    EXPECT_TRUE(framed(line(50), cp("╚"), cp("╝")));
    // The junctions in the top border set the column positions that all later grid lines must
    // repeat exactly. Fifteen columns, 3 + 5 * 2 + 2, need 14 dividers between them.
    std::set<std::size_t> columns = positionsOf(line(7), cp("╤"));
    EXPECT_GE(columns.size(), 14u);  // name, age, BG, five results and points, total, award
    EXPECT_EQ(positionsOf(line(10), cp("╪")), columns);
    EXPECT_EQ(positionsOf(line(50), cp("╧")), columns);
    for (int n = 8; n <= 49; ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        EXPECT_EQ(line(n).size(), line(7).size());
        if (n == 10) continue;
        bool rule = n >= 12 && n % 2 == 0;
        EXPECT_TRUE(rule ? framed(line(n), cp("╟"), cp("╢")) : framed(line(n), cp("║"), cp("║")));
        EXPECT_EQ(positionsOf(line(n), rule ? cp("┼") : cp("│")), columns);
        if (n >= 11) {
            // Pupil rows are empty, rules unbroken.
            std::string inner = line(n).substr(1, line(n).size() - 2);
            // With the two frame bytes cut off, a line may hold nothing but its filler and its
            // dividers, so a stray letter in a pupil row or a gap in a rule fails.
            char filler = rule ? cp("─").bytes[0] : ' ';
            char divider = rule ? cp("┼").bytes[0] : cp("│").bytes[0];
            EXPECT_TRUE(std::all_of(inner.begin(), inner.end(), [&](char c) { return c == filler || c == divider; }));
        }
    }
}

TEST(DocumentAssets, BookletPagesAndCertificates) {
    Texts t = deliveredTexts();
    // Every form feed in the booklet, by stored line (1-based) and column.
    std::set<std::pair<int, std::size_t>> feeds, expected{{59, 0}, {111, 0}};
    for (int page = 1; page <= 9; ++page) expected.insert({169 + 58 * (page - 1), 42});  // 36 blanks and "PAGE n"
    for (int n = 1; n <= 691; ++n) {
        const std::string& l = t.booklet[n - 1];
        for (std::size_t c = 0; c < l.size(); ++c)
            if (l[c] == '\f') feeds.insert({n, c});
    }
    // Comparing whole sets catches a missing form feed as well as one too many or in the wrong
    // column.
    EXPECT_EQ(feeds, expected);
    EXPECT_EQ(t.booklet[690], kFooterIndent + "PAGE 10");
    expectAllCertificates(t.booklet);
}

}  // namespace
