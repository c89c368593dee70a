// The print menus on the headless console with a capture printer: which
// documents each choice prints and in which order, the copies prompt's
// rounding, Esc and cancel at every stage of the booklet run, and the menus
// that come back afterwards.
#include "print_menus.h"

#include <gtest/gtest.h>

#include <functional>

#include "golden.h"
#include "print_fixture.h"

namespace {

constexpr uint8_t kHighlight = 0x1E;  // yellow on blue
constexpr char kFormFeed[] = "\x0c";

struct PrintMenus : PrintFixture {
    void runMenus() { EXPECT_THROW(runPrintMenu(program), ScriptExhausted); }
    // One choice of the forms menu, from the PRINT MENU's first showing.
    void toForm(int item) {
        down();  // "Main Menu" round to "Forms Menu"
        enter();
        down(item - 1);
        enter();
    }
    std::string form(const std::vector<std::string>& lines, int copies = 1) const {
        std::string bytes;
        for (int i = 0; i < copies; ++i) bytes += printed(lines) + kFormFeed;
        return bytes;
    }
    std::string booklet() const { return setup() + printed(program.texts.bookletText) + kFormFeed; }
    // The first `lines` lines of a golden page and then `cells` cells of the
    // next row: where a cancel stops it.
    static std::string pageUpTo(const std::string& page, int lines, int cells) {
        std::size_t at = 0;
        for (int i = 0; i < lines; ++i) at = page.find("\r\n", at) + 2;
        return page.substr(0, at + 11 + 4 * cells);
    }
};

// Records the screen when the printer receives its n-th operation.
struct WatchingPrinter : CapturePrinter {
    int at = 0;
    std::function<void()> look;
    void write(std::string_view bytes, PrintPart part) override {
        CapturePrinter::write(bytes, part);
        if (attempts == at) look();
    }
};

}  // namespace

TEST_F(PrintMenus, ThePrintMenuOpensOnMainMenu) {
    runMenus();
    EXPECT_EQ(text(5, 15, 10), "PRINT MENU");
    EXPECT_EQ(h.console.cellAt(10, 10).attr, kHighlight);  // "Main Menu"
    EXPECT_TRUE(matchesGolden(h.console, "print_menu.txt"));
}

TEST_F(PrintMenus, TheTablesMenuKeepsThePrintMenuTitleAndOpensOnItsLastItem) {
    up();  // "Point Scoring Tables"
    enter();
    runMenus();
    EXPECT_EQ(text(5, 14, 10), "PRINT MENU");
    EXPECT_EQ(text(15, 10, 18), "Back To Print Menu");
    EXPECT_EQ(h.console.cellAt(15, 10).attr, kHighlight);
    EXPECT_TRUE(matchesGolden(h.console, "print_tables_menu.txt"));
}

TEST_F(PrintMenus, ThePrintMenuComesBackOnTheItemChosenLast) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        int row;
    };
    const Case cases[] = {
        {"Esc in the tables menu",
         [&] {
             up();
             enter();
             esc();
         },
         9},
        {"a table printed",
         [&] {
             up();
             enter();
             up(3);  // "Shuttle Run"
             enter();
             h.backend.typeText("P");
         },
         9},
        {"Esc in the forms menu",
         [&] {
             down();
             enter();
             esc();
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.keys();
        runMenus();
        EXPECT_EQ(h.console.cellAt(c.row, 10).attr, kHighlight);
        EXPECT_EQ(h.console.cellAt(10, 10).attr, c.row == 10 ? kHighlight : 78);
        program.tools.windows.used = 0;  // the boxes the exhausted script left open
        blankScreen(program.tools);
    }
}

TEST_F(PrintMenus, TheFormsMenuOpensOnPrintAllFormsEveryTime) {
    toForm(3);  // "Request for Certificates", then Esc in the copies field
    esc();
    enter();  // "Forms Menu" again
    runMenus();
    EXPECT_EQ(text(7, 5, 15), "Print All Forms");
    EXPECT_EQ(h.console.cellAt(7, 5).attr, kHighlight);
    EXPECT_TRUE(matchesGolden(h.console, "print_forms_menu.txt"));
    EXPECT_TRUE(printer.runs.empty());
}

TEST_F(PrintMenus, TheCopiesCountIsRoundedHalfToEven) {
    struct Case {
        const char* typed;
        bool escape;
        int copies;  // -1: the set-up string alone
    };
    const Case cases[] = {
        {"2.5", false, 2}, {"3.5", false, 4}, {"0", false, 0}, {"0.4", false, 0}, {".", false, 0},
        {"-", false, 0},   {"", false, 0},    {"2", true, 0},  {"-2", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        CapturePrinter capture;
        program.printer = &capture;
        down();  // "Student Scoring Sheet"
        enter();
        h.backend.typeText(c.typed);
        if (c.escape)
            esc();
        else
            enter();
        if (c.copies != 0) h.backend.typeText("P");  // the confirmation box asks
        {
            PrinterChannel out(program);
            runFormsRoutine(program, out);
        }
        EXPECT_TRUE(h.backend.scriptDone());
        EXPECT_EQ(text(9, 14, 9), "         ");  // the copies box is gone
        if (c.copies == 0) {
            EXPECT_TRUE(capture.runs.empty());
            continue;
        }
        const int copies = c.copies < 0 ? 0 : c.copies;
        EXPECT_TRUE(sameBytes(capture.bytes(), setup() + form(program.texts.scoringSheetText, copies)));
    }
}

TEST_F(PrintMenus, PrintAllFormsPrintsEachFormInEveryCopyWithItsOwnSetUp) {
    toForm(1);
    h.backend.typeText("2");
    enter();  // no confirmation box: the copies prompt is the only question
    runMenus();
    const DocumentTexts& t = program.texts;
    const std::string s = setup();
    EXPECT_TRUE(sameBytes(printer.bytes(), s + form(t.scoringSheetText, 2) + s + form(t.certificateRequestText, 2) + s +
                                               form(t.annualRecordText, 2) + s + form(t.entryFormText, 2)));
    ASSERT_EQ(printer.runs.size(), 1u);                   // one job
    EXPECT_EQ(h.console.cellAt(7, 10).attr, kHighlight);  // back on "Forms Menu"
}

TEST_F(PrintMenus, TheFormsStatusBoxShowsTheFormAndTheCopyBeingPrinted) {
    WatchingPrinter watching;
    program.printer = &watching;
    watching.at = 1 + 58 + 1 + 1;  // set-up, the first copy, its form feed, the second copy's first line
    bool looked = false;
    watching.look = [&] {
        EXPECT_EQ(text(9, 12, 22), " PRINTING SCORE SHEET ");
        EXPECT_EQ(text(11, 15, 15), "Printing 2 of 2");
        EXPECT_TRUE(matchesGolden(h.console, "print_forms_status.txt"));
        looked = true;
    };
    toForm(2);
    h.backend.typeText("2");
    enter();
    h.backend.typeText("P");
    runMenus();
    EXPECT_TRUE(looked);
    EXPECT_EQ(watching.attempts, 1 + 2 * 59);
}

TEST_F(PrintMenus, TheBookletRunPrintsBookletFormsAndTablesAsOneJob) {
    down(2);  // "ORV Program Booklet"
    enter();
    h.backend.typeText("P");  // asked once, for the whole run
    runMenus();
    const std::string all = printer.bytes();
    ASSERT_EQ(printer.runs.size(), 1u);
    ASSERT_GE(all.size(), 2048u);
    EXPECT_TRUE(sameBytes(all.substr(0, 1024), goldenBytes("print_booklet_run_first_kb.bin")));
    EXPECT_TRUE(sameBytes(all.substr(all.size() - 1024), goldenBytes("print_booklet_run_last_kb.bin")));
    const DocumentTexts& t = program.texts;
    const std::string s = setup();
    const std::string documents = booklet() + s + form(t.scoringSheetText) + s + form(t.certificateRequestText) + s +
                                  form(t.annualRecordText) + s + form(t.entryFormText) + s;
    EXPECT_TRUE(sameBytes(all.substr(0, documents.size()), documents));
    // Then the twelve table pages.
    std::size_t pages = 0;
    for (std::size_t at = documents.size(); (at = all.find(kFormFeed, at)) != std::string::npos; ++at) ++pages;
    EXPECT_EQ(pages, 12u);
    EXPECT_EQ(h.console.cellAt(8, 10).attr, kHighlight);  // "ORV Program Booklet"
}

TEST_F(PrintMenus, EscAtTheBookletBoxPrintsNothingAtAll) {
    down(2);
    enter();
    esc();
    runMenus();
    EXPECT_TRUE(printer.runs.empty());
}

TEST_F(PrintMenus, EscWhileTheCertificateRequestPrintsEndsTheBookletRunThere) {
    down(2);
    enter();
    h.backend.typeText("P");
    fillerKeys(691 + 58);  // one for each line of the booklet and the score sheet
    esc();                 // at the certificate request's first line
    runMenus();
    const DocumentTexts& t = program.texts;
    const std::string s = setup();
    EXPECT_TRUE(sameBytes(printer.bytes(), booklet() + s + form(t.scoringSheetText) + s + t.certificateRequestText[0] +
                                               "\r\n" + kFormFeed));
}

TEST_F(PrintMenus, EscAtTheFirstCellOfPrintAllTablesStopsEveryTable) {
    up();  // "Point Scoring Tables"
    enter();
    up();  // "Print All Tables"
    enter();
    h.backend.typeText("P");
    esc();
    runMenus();
    const std::string page = goldenBytes("print_sit_ups_girl.bin");
    EXPECT_TRUE(sameBytes(printer.bytes(), setup() + pageUpTo(page, 8, 1) + kFormFeed));
}

TEST_F(PrintMenus, ACancelOnTheGirlPageOfOneTablePreventsTheBoyPage) {
    up();
    enter();
    down();  // "Back To Print Menu" round to "Sit-Ups"
    enter();
    h.backend.typeText("P");
    fillerKeys(3 * 15);  // three rows of cells
    esc();
    runMenus();
    const std::string page = goldenBytes("print_sit_ups_girl.bin");
    EXPECT_TRUE(sameBytes(printer.bytes(), setup() + pageUpTo(page, 8 + 3, 1) + kFormFeed));
}

TEST_F(PrintMenus, AfterPrintAllTablesTheFormsMenuAsksForCopiesAsUsual) {
    up();
    enter();
    up();
    enter();
    h.backend.typeText("P");
    h.backend.pauseTicks(1);  // the keys after the printing, not swallowed by it
    up(2);                    // from "Point Scoring Tables" to "Forms Menu"
    enter();
    enter();  // "Print All Forms"
    runMenus();
    EXPECT_EQ(text(9, 14, 9), "HOW MANY?");
    EXPECT_TRUE(matchesGolden(h.console, "print_copies_prompt.txt"));
    const std::string all = printer.bytes();
    EXPECT_EQ(std::count(all.begin(), all.end(), kFormFeed[0]), 12);
}
