// The print-run boxes on the headless console: the three confirmation and
// status variants, the keys each box takes, the cancel rule during printing,
// and the problem box over the status box.
#include "print_boxes.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "print_fixture.h"
#include "print_menus.h"
#include "printer_channel.h"
#include "printer_setup.h"
#include "program_file_fixture.h"
#include "screen_text.h"

namespace {

// One print run of the booklet, the routine that always asks.
void printBooklet(Program& p) {
    PrinterChannel channel(p);
    printBookletRoutine(p, channel);
}

struct PrintBoxes : CapturedPrintTest {
    void SetUp() override {
        CapturedPrintTest::SetUp();
        program.settings.linePrinter.set(false);
        program.texts = patternTexts();
    }
    // The whole booklet run, as the printer gets it.
    std::string wholeRun() {
        std::string bytes = setup();
        for (const std::string& line : program.texts.bookletText) bytes += line + "\r\n";
        return bytes + "\x0c";
    }
};

// A printer that notes what the terminal showed when it was first asked.
struct WatchedPrinter : CapturePrinter {
    explicit WatchedPrinter(const HeadlessBackend& b) : backend(b) {}
    void beginRun() override {
        shownAtBegin = screenText(backend.presented, 9, 12, 22);
        CapturePrinter::beginRun();
    }
    const HeadlessBackend& backend;
    std::string shownAtBegin;
};

}  // namespace

TEST_F(PrintBoxes, ThreeVariantsOfTheConfirmationAndStatusTexts) {
    struct Case {
        PrintBox box;
        int right;
        std::vector<std::string> asking;  // rows 9, 10, 12 at column 12
        std::vector<std::string> status;
    };
    const std::vector<Case> cases = {
        {PrintBox::Forms,
         35,
         {"       PRESS <P> ", "    TO BEGIN PRINT", "     <ESC>=Cancel"},
         {" PRINTING ENTRY FORM  ", "     PLEASE WAIT      ", "     <ESC>=Cancel"}},
        {PrintBox::Booklet,
         29,
         {"    PRESS <P> ", " TO BEGIN PRINT", "  <ESC>=Cancel"},
         {"PRINTING BOOKLET", "  PLEASE WAIT  ", "  <ESC>=Cancel"}},
        {PrintBox::Tables,
         32,
         {"     PRESS <P> ", "  TO BEGIN PRINT", "   <ESC>=Cancel"},
         {"PRINTING TABLES NOW", "    PLEASE WAIT    ", "   <ESC>=Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        blankScreen(program.tools);
        h.backend.typeText("P");
        ASSERT_EQ(askToBeginPrint(program, c.box), PrintChoice::Begin);
        const int rows[] = {9, 10, 12};
        for (int i = 0; i < 3; ++i) {
            const std::string& t = c.asking[i];
            EXPECT_EQ(text(rows[i], 12, static_cast<int>(t.size())), t);
        }
        // The frame spans columns 10 to right, rows 8 to 13; yellow on red.
        EXPECT_EQ(h.console.cellAt(8, 10).ch, 0xDB);
        EXPECT_EQ(h.console.cellAt(13, c.right).ch, 0xDB);
        EXPECT_EQ(h.console.cellAt(8, c.right + 1).ch, ' ');
        EXPECT_EQ(h.console.cellAt(11, 11).attr, 78);

        const ClickTargets cancel = showPrintingBox(program, c.box, " PRINTING ENTRY FORM  ");
        for (int i = 0; i < 3; ++i) {
            // Each status text covers the asking text in full.
            const std::string& t = c.status[i];
            EXPECT_EQ(text(rows[i], 12, static_cast<int>(t.size())), t);
            EXPECT_GE(t.size(), c.asking[i].size());
        }
        erasePrintBox(program, c.box);
        EXPECT_EQ(h.console.cellAt(8, 10), (ScreenCell{' ', 0x0E}));  // blanks on black
        EXPECT_EQ(h.console.cellAt(13, c.right), (ScreenCell{' ', 0x0E}));
    }
}

TEST_F(PrintBoxes, OnlyPOrEscAnswersTheConfirmation) {
    h.backend.type(13, Scan::Enter);
    h.backend.typeText("xq");
    h.backend.type(0, Scan::F1);
    EXPECT_THROW(printBooklet(program), ScriptExhausted);  // still asking
    EXPECT_TRUE(matchesGolden(h.console, "print_booklet_box.txt"));
    EXPECT_TRUE(printer.runs.empty());

    h.backend.typeText("p");  // as P does
    printBooklet(program);
    EXPECT_EQ(printer.bytes(), wholeRun());
    EXPECT_EQ(printer.runs.size(), 1u);
    EXPECT_TRUE(printer.runs[0].ended);
}

TEST_F(PrintBoxes, EscAtTheConfirmationSendsNothingAndEndsPrintAll) {
    esc();
    {
        PrinterChannel channel(program);
        channel.setPrintAllMode(true);
        printBookletRoutine(program, channel);
        EXPECT_FALSE(channel.printAllMode());
    }
    EXPECT_TRUE(printer.runs.empty());  // not even the set-up string, no job
    EXPECT_EQ(text(9, 12, 17), std::string(17, ' '));
}

// A printer that is slow to answer keeps the status box in view, not the
// question already answered.
TEST_F(PrintBoxes, TheStatusBoxIsShownBeforeThePrinterIsAsked) {
    WatchedPrinter watched(h.backend);
    program.printer = &watched;
    h.backend.typeText("P");
    printBooklet(program);
    EXPECT_EQ(watched.shownAtBegin, "PRINTING BOOKLET \xDB    ");

    // The other two routines, as the booklet run reaches them.
    PrinterChannel forms(program);
    forms.setPrintAllMode(true);
    runFormsRoutine(program, forms);
    EXPECT_EQ(watched.shownAtBegin, " PRINTING SCORE SHEET ");
    PrinterChannel tables(program);
    tables.setPrintAllMode(true);
    runTablesRoutine(program, tables);
    EXPECT_EQ(watched.shownAtBegin, "PRINTING TABLES NOW \xDB ");
}

TEST_F(PrintBoxes, AKeyOtherThanEscDuringPrintingIsSwallowed) {
    h.backend.typeText("Px");
    printBooklet(program);
    EXPECT_EQ(printer.bytes(), wholeRun());
    EXPECT_EQ(h.console.pollKey(), "");  // the menu afterwards does not see it
}

TEST_F(PrintBoxes, EscDuringTheFirstLineSendsThatLineAndOneFormFeed) {
    h.backend.typeText("P");
    esc();
    printBooklet(program);
    EXPECT_EQ(printer.bytes(), setup() + program.texts.bookletText[0] + "\r\n\x0c");
    EXPECT_EQ(h.console.cellAt(9, 12), (ScreenCell{' ', 0x0E}));  // box erased
}

TEST_F(PrintBoxes, TheProblemBoxComesOverTheStatusBoxAndGoesAgain) {
    program.settings.glittering.set(true);
    printer.failAt(3, ErrorCode::OutOfPaper);  // the second line
    printer.why = "Out of paper, and more words than the box can hold.";
    h.backend.typeText("P");
    EXPECT_THROW(printBooklet(program), ScriptExhausted);
    EXPECT_TRUE(matchesGolden(h.console, "printer_problem_box.txt"));
    const Rect guarded = program.tools.glitterA.protectedRect;
    EXPECT_EQ(guarded.top, 6);
    EXPECT_EQ(guarded.right, 39);
}

TEST_F(PrintBoxes, TheProblemBoxTakesAKeyTypedBeforeItCame) {
    esc();  // typed while the status box was up
    EXPECT_EQ(printerProblemBox(program, "No answer from the server."), ProblemChoice::MainMenu);
}

TEST_F(PrintBoxes, TheProblemBoxClosesByItselfWhenTheTroubleClears) {
    const ScreenCell under = h.console.cellAt(9, 12);
    int asked = 0;
    EXPECT_EQ(printerProblemBox(program, "Out of paper.", [&] { return ++asked == 3; }), ProblemChoice::Cleared);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(h.console.cellAt(9, 12), under);  // the screen under it is back
}

// The booklet box is rows 8 to 13, columns 10 to 29: "PRESS <P>" and "TO
// BEGIN PRINT" on rows 9 and 10, "<ESC>=Cancel" in columns 14 to 25 of row 12.
TEST_F(PrintBoxes, AClickOnTheBoxLegendsActsAsItsKeyAndAnywhereElseDoesNothing) {
    for (auto [row, column] : {std::pair{8, 15}, {11, 15}, {12, 13}, {12, 26}, {9, 29}, {3, 3}})
        h.backend.click(row, column);
    EXPECT_THROW(printBooklet(program), ScriptExhausted);  // still asking
    EXPECT_TRUE(printer.runs.empty());
    h.backend.click(12, 20);
    printBooklet(program);
    EXPECT_TRUE(printer.runs.empty());

    for (auto [row, column] : {std::pair{9, 18}, {10, 11}}) {
        h.backend.click(row, column);
        printBooklet(program);
        EXPECT_EQ(printer.bytes(), wholeRun());
        printer.runs.clear();
    }
}

// While the booklet prints, its status box still says "<ESC>=Cancel": a
// click there cancels at the next check, as Esc would; the release of the
// click that began the print is taken by the first check and dropped.
TEST_F(PrintBoxes, AClickOnTheStatusBoxCancelLegendCancelsThePrint) {
    h.backend.click(9, 18);
    h.backend.click(12, 22);
    printBooklet(program);
    EXPECT_EQ(printer.bytes(),
              setup() + program.texts.bookletText[0] + "\r\n" + program.texts.bookletText[1] + "\r\n\x0c");
}

// The problem box's "<R>=Retry" is columns 12 to 20 of row 14, over the
// status box; a click on the status box's cancel legend beneath it is the
// problem box's, which takes no click there.
TEST_F(PrintBoxes, AClickOnTheProblemBoxRetryLegendRetries) {
    printer.failAt(3, ErrorCode::OutOfPaper);  // the second line
    h.backend.typeText("P");
    h.backend.pauseTicks(5);
    h.backend.click(12, 20);
    h.backend.click(14, 16);
    printBooklet(program);
    EXPECT_EQ(printer.bytes(), wholeRun());
    EXPECT_EQ(printer.runs.size(), 1u);
}
