// The 31 information pages as built: each decoded page checked against the
// shared frame, the footer and its label, the catalogue's title lines and
// the text bounds, and the sections every kind of page must carry; a few
// whole pages as golden screens; the main menu's items that open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp437.h"
#include "golden.h"
#include "headless_console.h"
#include "images.h"
#include "ksmtools.h"
#include "menu_texts.h"
#include "program_flow.h"
#include "screen_text.h"

namespace {

// What one page should show: where to find its image, and its title lines from top to bottom.
struct CataloguePage {
    const char* list;  // "about" or "exercise"
    // Counted from 1 as on the page's label; pageImage takes one off for the array index.
    int number;
    // Left empty for a page without title lines, which skips both the title checks and the blank
    // row after them.
    std::vector<std::string> titles;
};

// The frame test and the section test walk this list, so a page without an entry here is checked
// by neither of them.
const std::vector<CataloguePage> kCatalogue = {
    {"about", 1, {"THE NATIONAL ORVANE PROGRAM", "OF THE", "BRANDELL"}},
    {"about", 2, {"OBJECTIVES OF THE PROGRAM"}},
    {"about", 3, {"HOW FLEXIBLE IS THE ORVANE PROGRAM?"}},
    {"about", 4, {"THE ORGANIZATION AND ADMINISTRATION OF", "THE ORVANE PROGRAM"}},
    {"about", 5, {"HOW ARE THE EXERCISES EVALUATED?"}},
    {"about", 6, {"WHAT AWARDS ARE PROVIDED BY THE PROGRAM?"}},
    {"about", 7, {"THE SIXTEEN CERTIFICATES OF ATHLETIC ACCOMPLISHMENT"}},
    {"about", 8, {"RULES FOR THE ISSUANCE OF THE SIXTEEN CERTIFICATE AWARDS"}},
    {"about", 9, {"HOW ARE THE REGIONAL ORVANE MEETS CONDUCTED?"}},
    {"about", 10, {"MEET PROCEDURES"}},
    {"about", 11, {"EQUIPMENT (Cont From Page 10)"}},
    {"about", 12, {"SCORING"}},
    {"about", 13, {"PROTESTS"}},
    {"about", 14, {"BEFORE YOU GET STARTED"}},
    {"about", 15, {}},
    {"exercise",
     1,
     {"THE FIVE DISTINCTIVE EXERCISES FOR BETTER HEALTH",
      "AND AS A DETERRENT TO THE ABUSE OF DRUGS, ALCOHOL & TOBACCO"}},
    {"exercise", 2, {}},
    {"exercise", 3, {"EXERCISE 1  -  SIT-UPS", "(Meet and Intramural Exercise)"}},
    {"exercise", 4, {"IMPORTANT RULES  -  SIT-UPS"}},
    {"exercise", 5, {"EXERCISE 2  -  PUSH-UPS", "(Meet and Intramural Exercise)"}},
    {"exercise", 6, {"IMPORTANT RULES  -  PUSH-UPS"}},
    {"exercise", 7, {"EXERCISE 2A  -  MODIFIED PUSH-UPS"}},
    {"exercise", 8, {"IMPORTANT RULES  -  MODIFIED PUSH-UPS"}},
    {"exercise", 9, {"EXERCISE 3  -  STANDING LONG JUMP", "(Meet and Intramural Exercise)"}},
    {"exercise", 10, {"IMPORTANT RULES  -  STANDING LONG JUMP"}},
    {"exercise", 11, {"EXERCISE 4  -  PULL-UPS", "(Meet and Intramural Exercise)"}},
    {"exercise", 12, {"IMPORTANT RULES  -  PULL-UPS"}},
    {"exercise", 13, {"EXERCISE 4A  -  MODIFIED PULL-UPS"}},
    {"exercise", 14, {"IMPORTANT RULES  -  Modified Pull-Ups"}},
    {"exercise", 15, {"EXERCISE 5  -  SHUTTLERUN (300 Yards Long)", "(Meet and Intramural Exercise)"}},
    {"exercise", 16, {"IMPORTANT RULES  -  SHUTTLERUN"}},
};

// In a text-mode attribute the high half is the background and the low half the foreground; both
// values here share background 1 and differ only in the letters.
constexpr uint8_t kFrame = 0x1F;       // bright white on blue
constexpr uint8_t kLabelDigit = 0x1B;  // light cyan on blue

PackedImage pageImage(const CataloguePage& p) {
    // Made a std::string because comparing two const char* would compare addresses. Any list other
    // than "about" means the exercise pages.
    return std::string(p.list) == "about" ? aboutPages[p.number - 1] : exercisePages[p.number - 1];
}

// A decoded page read by screen position, with rows 1 to 25 and columns 1 to 80. Positions are not
// checked, so a test must know that the page has all its 2000 cells before it reads near the end.
struct Page {
    std::vector<ScreenCell> cells;
    // Row 2, column 3 is cell 1 * 80 + 3 - 1 = 82.
    const ScreenCell& at(int r, int c) const { return cells[(r - 1) * 80 + c - 1]; }
    std::string text(int r, int c, int n) const {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(at(r, c + i).ch));
        // The cells hold code page 437 characters; as UTF-8 they compare with the literals in this
        // file. The result can have more bytes than the `n` cells read, as a block glyph takes
        // three.
        return cp437::toUtf8(out);
    }
    std::string row(int r) const { return text(r, 1, 80); }
    // Both ends count, and a range whose first column lies past its last is blank. Colours are not
    // looked at.
    bool blank(int r, int first, int last) const {
        for (int c = first; c <= last; ++c)
            if (at(r, c).ch != ' ') return false;
        return true;
    }
    std::string body() const {
        std::string all;
        // 75 cells from column 4 reach column 78, just inside the right border. The line break
        // keeps a search from matching across two rows; prose() is for phrases that may wrap.
        for (int r = 3; r <= 21; ++r) all += text(r, 4, 75) + "\n";
        return all;
    }
    // The text as running prose: rows joined, runs of blanks as one.
    std::string prose() const {
        std::string out;
        for (char ch : body()) {
            if (ch == '\n') ch = ' ';
            // Rows come padded with blanks, so a phrase that wraps has a long run in its middle;
            // squeezed to one blank, "in" at a row's end and "writing" on the next read "in
            // writing". Text looked for in the result must therefore have single blanks too.
            if (ch == ' ' && !out.empty() && out.back() == ' ') continue;
            out += ch;
        }
        return out;
    }
};

// The glyph is a string, not a char, because the block characters take several bytes in UTF-8.
std::string repeated(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

}  // namespace

TEST(InformationPages, TheCatalogueHoldsFifteenAboutAndSixteenExercisePages) {
    // The frame test's "of 15" and "of 16" and the indices pageImage uses rest on these two sizes.
    EXPECT_EQ(std::size(aboutPages), 15u);
    EXPECT_EQ(std::size(exercisePages), 16u);
}

TEST(InformationPages, EveryPageHasTheFrameFooterTitleAndTextBounds) {
    const std::string legend = "<ESC>=Main Menu  <PgUp>=Previous Page  <PgDn>=Next Page";
    for (const CataloguePage& entry : kCatalogue) {
        SCOPED_TRACE(std::string(entry.list) + " page " + std::to_string(entry.number));
        DecodedImage d = decodePackedImage(pageImage(entry));
        ASSERT_EQ(d.row, 1);
        ASSERT_EQ(d.column, 1);
        // 25 rows of 80. These are assertions because Page::at would read past the end of a
        // shorter image.
        ASSERT_EQ(d.cells.size(), 2000u);
        Page page{d.cells};
        int count = std::string(entry.list) == "about" ? 15 : 16;

        // The frame and footer.
        EXPECT_EQ(page.row(1), std::string(80, ' '));
        EXPECT_EQ(page.row(25), std::string(80, ' '));
        EXPECT_EQ(page.row(2), " █" + repeated("▀", 76) + "█ ");
        // 1 + 1 + 58 + 1 + 17 + 1 + 1 = 80 cells. The divider stands in column 61, so the label
        // box covers columns 62 to 78.
        EXPECT_EQ(page.row(22), " █" + repeated("▀", 58) + "█" + repeated("▀", 17) + "█ ");
        EXPECT_EQ(page.row(24), " █" + repeated("▄", 58) + "█" + repeated("▄", 17) + "█ ");
        std::string label = "  Page " + std::to_string(entry.number) + " of " + std::to_string(count);
        // The legend's 55 characters with one blank before and two after fill the 58 cells. The
        // label is padded to 17: "  Page 1 of 15" has 14 characters and gets 3 blanks.
        EXPECT_EQ(page.row(23), " █ " + legend + "  █" + label + std::string(17 - label.size(), ' ') + "█ ");
        for (int r = 3; r <= 21; ++r) {
            EXPECT_EQ(page.text(r, 1, 3), " █ ") << "row " << r;
            EXPECT_EQ(page.text(r, 79, 2), "█ ") << "row " << r;
        }
        // Bright white on blue, but the label's digits on about pages 1 to 5.
        bool cyanDigits = std::string(entry.list) == "about" && entry.number <= 5;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                // Column 62 is the first cell of the label box, so both numbers of the label
                // count, the page's and the total.
                bool digit = r == 23 && c >= 62 && std::isdigit(page.at(r, c).ch);
                // An assertion, so that a page in the wrong colour gives one failure and not up to
                // 2000. On the other pages the digits must have the frame's colour.
                ASSERT_EQ(page.at(r, c).attr, digit && cyanDigits ? kLabelDigit : kFrame) << r << "," << c;
            }

        // Title lines centred from row 3 (row 4 on about page 5), one blank
        // row after; the text within columns 4 to 78.
        int row = std::string(entry.list) == "about" && entry.number == 5 ? 4 : 3;
        for (int r = 3; r < row; ++r) EXPECT_TRUE(page.blank(r, 3, 78)) << "row " << r;
        for (const std::string& title : entry.titles) {
            // Measured in code page 437, where one byte is one cell; the UTF-8 length would be too
            // large for a title with other than ASCII characters.
            int length = static_cast<int>(cp437::fromUtf8(title).size());
            // "SCORING" has 7 characters, so it starts at 40 - 3 = 37 and ends at 43; an even
            // length such as 8 starts at 36 and also ends at 43.
            int left = 40 - length / 2;
            EXPECT_EQ(page.text(row, left, length), title);
            EXPECT_TRUE(page.blank(row, 3, left - 1) && page.blank(row, left + length, 78)) << page.row(row);
            ++row;
        }
        if (!entry.titles.empty()) {
            // The increment steps over the blank row, so the count below starts at the first row
            // where text may stand.
            EXPECT_TRUE(page.blank(row++, 3, 78)) << "the row after the title";
        }
        int textRows = 0;
        for (int r = row; r <= 21; ++r) {
            // Column 3 is the margin between the left border and the text.
            EXPECT_TRUE(page.blank(r, 3, 3)) << "row " << r;
            textRows += !page.blank(r, 4, 78);
        }
        // About page 15 has the least regular layout: its 6 address rows and 5 note rows make 11,
        // which passes.
        EXPECT_GE(textRows, 9) << "a page of text, not a line or two";
    }
}

TEST(InformationPages, EachKindOfPageCarriesItsSections) {
    for (const CataloguePage& entry : kCatalogue) {
        SCOPED_TRACE(std::string(entry.list) + " page " + std::to_string(entry.number));
        Page page{decodePackedImage(pageImage(entry)).cells};
        std::string body = page.body();
        bool exercise = std::string(entry.list) == "exercise";
        // From page 3 on, the odd exercise pages describe an exercise and the even ones give its
        // rules. Pages 1 and 2 are general and have neither set of sections.
        if (exercise && entry.number >= 3 && entry.number % 2 == 1) {
            std::size_t at = 0;
            for (const char* heading : {"EQUIPMENT:", "POSITION:", "EXECUTION:", "TIME LIMIT:"}) {
                // Each search starts where the last heading was found, which enforces the order.
                // After a missing heading `at` is npos, so the headings after it fail as well.
                at = body.find(heading, at);
                EXPECT_NE(at, std::string::npos) << heading << " in order";
            }
            const std::string pointer = "IMPORTANT RULES  -  Next Page";
            // The pointer has 29 characters, so it is centred at 40 - 14 = 26 and ends at column
            // 54; the next check wants columns 3 to 25 blank.
            EXPECT_EQ(page.text(21, 40 - 29 / 2, 29), pointer);
            EXPECT_TRUE(page.blank(21, 3, 40 - 29 / 2 - 1));
        }
        bool numberedRules = (exercise && entry.number >= 4 && entry.number % 2 == 0) ||
                             (!exercise && (entry.number == 2 || entry.number == 8 || entry.number == 13));
        if (numberedRules) {
            // The leading blank keeps " 1. " from matching inside "11. ". Only the presence of the
            // first five numbers is checked, not their order, and a page may have more rules.
            for (const char* n : {" 1. ", " 2. ", " 3. ", " 4. ", " 5. "}) {
                EXPECT_NE(body.find(n), std::string::npos) << "rule" << n;
            }
        }
    }
}

TEST(InformationPages, TheFactsAgreeWithTheRestOfTheProgram) {
    // Both helpers take the page number as shown on the label, counted from 1.
    auto about = [](int n) { return Page{decodePackedImage(aboutPages[n - 1]).cells}; };
    auto exercise = [](int n) { return Page{decodePackedImage(exercisePages[n - 1]).cells}; };
    // The sixteen certificates, as the booklet and forms name them.
    std::string certificates = about(7).body();
    for (const char* name : {"Trailblazer", "Pathfinder", "Ridge Runner", "Timber Wolf", "Iron Oak", "Silver Arrow",
                             "Golden Stag", "Mountain Lion", "Swift Falcon", "Steel Bridge", "Northern Star",
                             "High Summit", "Thunderbolt", "Valor Crest", "Orvane Laurel", "Champion's Medallion"})
        EXPECT_NE(certificates.find(std::string("Brandell ") + name + " Award"), std::string::npos) << name;
    // Searched in prose() so that a new line break in the page does not fail the test; the wording
    // and the capitals must still match.
    EXPECT_NE(about(5).prose().find("250 POINTS"), std::string::npos);
    EXPECT_NE(exercise(2).prose().find("250 POINTS"), std::string::npos);
    EXPECT_NE(about(12).prose().find("shuttle run, and if they are still even, by their points in sit-ups"),
              std::string::npos);
    EXPECT_NE(about(13).prose().find("in writing"), std::string::npos);
    EXPECT_NE(about(13).prose().find("within 15 minutes"), std::string::npos);
    EXPECT_NE(exercise(3).prose().find("TIME LIMIT: Two minutes"), std::string::npos);

    // The address block on rows 6 to 11, centred, and the note on rows 16 to 20.
    Page last = about(15);
    const char* address[] = {"THE BRANDELL FOUNDATION",
                             "Orvane Program Headquarters",
                             "4400 Lakeview Fictional Drive, Suite 12",
                             "Anytown, ST 00000",
                             "Telephone (555) 010-0199",
                             "Office hours: Monday to Friday, 8:30 a.m. to 4:30 p.m."};
    for (int i = 0; i < 6; ++i) {
        // These lines are plain ASCII, so bytes and cells agree and no conversion is needed. The
        // first has 23 characters and stands in columns 29 to 51.
        int length = static_cast<int>(std::string(address[i]).size());
        EXPECT_EQ(last.text(6 + i, 40 - length / 2, length), address[i]);
    }
    // With the address rows 6 to 11 and the note rows 16 to 20, these eight account for all 19
    // rows inside the frame.
    for (int r : {3, 4, 5, 12, 13, 14, 15, 21}) EXPECT_TRUE(last.blank(r, 3, 78)) << "row " << r;
    for (int r = 16; r <= 20; ++r) EXPECT_FALSE(last.blank(r, 3, 78)) << "row " << r;
}

TEST(InformationPages, AFewWholePagesAsTheInstructorSeesThem) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    struct Shot {
        PackedImage page;
        const char* golden;
    };
    for (const Shot& s : {Shot{aboutPages[0], "about_page_1.txt"}, Shot{aboutPages[4], "about_page_5.txt"},
                          Shot{aboutPages[14], "about_page_15.txt"}, Shot{exercisePages[2], "exercise_page_3.txt"}}) {
        // One console serves all four pages: each covers the full 80 by 25 screen, so nothing of
        // the page before shows in the next comparison.
        drawPackedImage(tk, s.page, 0, 0);
        EXPECT_TRUE(matchesGolden(h.console.cells(), s.golden));
    }
}

namespace {

// Keeps the page label of every frame shown.
class LabelRecorder : public HeadlessBackend {
public:
    // The base class gets the frame first and does its own work; the label is then read from the
    // same frame.
    void present(const Frame& frame) override {
        HeadlessBackend::present(frame);
        // The label box starts at column 62 with two blanks, so "Page" starts at 64. Twelve cells
        // hold "Page 1 of 15" whole, but would cut the last digit from page 10 on; this test goes
        // no further than page 2.
        std::string label = screenText(frame.cells, 23, 64, 12);
        // The prefix test passes over frames without a label, such as the menu's. Comparing with
        // the last label drops repeats of a page drawn several times, yet a page returned to later
        // would be recorded again.
        if (label.rfind("Page ", 0) == 0 && (labels.empty() || labels.back() != label)) labels.push_back(label);
    }
    std::vector<std::string> labels;
};

}  // namespace

TEST(InformationPages, TheMainMenuOpensBothViewersAndRedrawsAfterwards) {
    LabelRecorder backend;
    RecordingSound sound;
    Console console{backend, sound};
    Program program{console};
    // Set before the menu runs, as the last two checks expect the glitter to be active.
    program.settings.glittering.set(true);
    // "About the ORV Program": page 2, back to the menu; then "Exercise
    // Descriptions": page 2, back to the menu, which waits there.
    for (int item = 0; item < 2; ++item) {
        // The same four keys serve both rounds because the menu keeps its place: the second Down
        // starts from the item chosen in the first round.
        backend.type(0, Scan::Down);
        backend.type(13, Scan::Enter);
        backend.type(0, Scan::PgDn);
        backend.type(27, Scan::Esc);
    }
    // The menu goes on asking for keys, so the end of the script is what gets out of it. The
    // console keeps what was last drawn, which the checks below read.
    EXPECT_THROW(runMainMenu(program), ScriptExhausted);
    // The order shows that each viewer opened at its own page 1 and that PgDn moved it one page.
    EXPECT_EQ(backend.labels,
              (std::vector<std::string>{"Page 1 of 15", "Page 2 of 15", "Page 1 of 16", "Page 2 of 16"}));
    // The menu is back with the item last chosen highlighted, the emblem
    // panel beside it and the glitter running again.
    EXPECT_EQ(screenText(console, 9, 10, menu_text::exercisePages.size()), menu_text::exercisePages);
    EXPECT_EQ(console.cellAt(9, 10).attr, 0x1E);
    EXPECT_EQ(screenText(console, 3, 54, 8), "BRANDELL");
    EXPECT_TRUE(program.tools.glitterA.active);
    EXPECT_TRUE(program.tools.glitterB.active);
}
