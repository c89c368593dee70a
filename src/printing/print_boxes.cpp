// The confirmation, status and printer-problem boxes of a print run, in the
// standard yellow on red.
#include "print_boxes.h"

#include <string>

namespace {

// All three variants share these edges; only the right one varies, and it comes from textsOf.
constexpr int kBoxTop = 8, kBoxBottom = 13, kBoxLeft = 10;

struct BoxTexts {
    // Inclusive column of the frame's right side. Drawing, glitter protection, click area and
    // erasing all read it from here, so they cover the same rectangle.
    int right;
    const char* press;   // row 9
    const char* begin;   // row 10
    const char* cancel;  // row 12
};

BoxTexts textsOf(PrintBox box) {
    switch (box) {
        case PrintBox::Forms:
            return {35, "       PRESS <P> ", "    TO BEGIN PRINT", "     <ESC>=Cancel"};
        case PrintBox::Booklet:
            return {29, "    PRESS <P> ", " TO BEGIN PRINT", "  <ESC>=Cancel"};
        case PrintBox::Tables:
            break;
    }
    // Tables leaves the switch by its break and gets these texts, so the function ends in a return
    // for a value outside the enum too.
    return {32, "     PRESS <P> ", "  TO BEGIN PRINT", "   <ESC>=Cancel"};
}

// The problem box: the area openBox saves, with its frame one column in.
constexpr int kProblemTop = 6, kProblemBottom = 15, kProblemLeft = 9, kProblemRight = 39;
// The frame's right side is column 38, so text from column 12 may run to column 37: 38 - 12 = 26.
constexpr std::size_t kProblemReasonWidth = 26;  // from column 12 to the frame's inside edge

}  // namespace

void drawPrintBox(Program& p, PrintBox box) {
    const int right = textsOf(box).right;
    if (p.settings.glittering.on()) protectFromGlitter(p.tools, GlitterId::A, kBoxTop, kBoxLeft, kBoxBottom, right);
    p.console.setColour(Colour::Yellow, Colour::Red);
    drawBox(p.tools, kBoxTop, kBoxLeft, kBoxBottom, right, BoxStyle::SolidFrame);
}

PrintChoice askToBeginPrint(Program& p, PrintBox box) {
    Toolkit& tk = p.tools;
    const BoxTexts texts = textsOf(box);
    drawPrintBox(p, box);
    printAt(tk, 9, 12, texts.press);
    printAt(tk, 10, 12, texts.begin);
    printAt(tk, 12, 12, texts.cancel);
    // "PRESS <P> TO BEGIN PRINT" is one legend over its two rows.
    ClickTargets legends = clickableBox(tk, Rect{kBoxTop, kBoxLeft, kBoxBottom, texts.right});
    // The target spans the inside width on rows 9 and 10, for the forms box columns 11 to 34. It
    // joins the other legends and goes with them on return.
    legends.push_back(p.console.addClickTarget(Rect{9, kBoxLeft + 1, 10, texts.right - 1}, legendKey("P")));
    for (;;) {
        // Waiting starts only once the queue is empty, so keys typed ahead are taken first. An
        // unmatched key falls through to the next poll.
        std::string key = p.console.pollKey();
        if (key.empty()) {
            p.console.waitForKey();
            continue;
        }
        if (key == "P" || key == "p") return PrintChoice::Begin;
        if (isEscKey(key)) {
            erasePrintBox(p, box);
            return PrintChoice::Cancel;
        }
    }
}

// Each text is at least as long as the question it overprints, so nothing shows through. The
// booklet case relies on the frame and row 12 left by askToBeginPrint. The forms case prints row
// 12 itself, because a run without the question has only the empty box, and the tables case draws
// its own frame.
ClickTargets showPrintingBox(Program& p, PrintBox box, std::string_view formTitle) {
    Toolkit& tk = p.tools;
    p.console.setColour(Colour::Yellow, Colour::Red);
    switch (box) {
        case PrintBox::Forms:
            printAt(tk, 12, 12, "     <ESC>=Cancel");
            printAt(tk, 9, 12, formTitle);
            printAt(tk, 10, 12, "     PLEASE WAIT      ");
            break;
        case PrintBox::Booklet:
            printAt(tk, 9, 12, "PRINTING BOOKLET");
            printAt(tk, 10, 12, "  PLEASE WAIT  ");
            break;
        case PrintBox::Tables:
            drawBox(tk, kBoxTop, kBoxLeft, kBoxBottom, textsOf(box).right, BoxStyle::SolidFrame);
            printAt(tk, 9, 12, "PRINTING TABLES NOW");
            printAt(tk, 10, 12, "    PLEASE WAIT    ");
            printAt(tk, 12, 12, "   <ESC>=Cancel");
            break;
    }
    return clickableBox(tk, Rect{kBoxTop, kBoxLeft, kBoxBottom, textsOf(box).right});
}

// Row 11 is free in the forms box. With three-digit counts, "Printing 999 of 999" ends at column
// 33, still inside the frame at 35.
void showPrintingCopy(Program& p, int copy, int copies) {
    p.console.setColour(Colour::Yellow, Colour::Red);
    printAt(p.tools, 11, 15, "Printing " + std::to_string(copy) + " of " + std::to_string(copies));
}

void erasePrintBox(Program& p, PrintBox box) {
    drawBox(p.tools, kBoxTop, kBoxLeft, kBoxBottom, textsOf(box).right, BoxStyle::Blank);
}

ProblemChoice printerProblemBox(Program& p, std::string_view why, const std::function<bool()>& cleared) {
    Toolkit& tk = p.tools;
    Console& c = p.console;
    // The box can open in the middle of a print, so the caller's colours are kept and set again at
    // the end.
    const int foreground = c.foreground(), background = c.background();
    if (p.settings.glittering.on())
        protectFromGlitter(tk, GlitterId::A, kProblemTop, kProblemLeft, kProblemBottom, kProblemRight);
    openBox(tk, kProblemTop, kProblemLeft, kProblemBottom, kProblemRight, BoxFrame::Solid);
    printAt(tk, 7, 12, "         PROBLEM");
    // One single-byte line character repeated from column 11 to 37, the full width inside the
    // frame.
    printAt(tk, 8, 11, std::string(27, static_cast<char>(cp("─").bytes[0])));
    printAt(tk, 9, 12, "A problem accured while  ");
    printAt(tk, 10, 12, "trying to print.  Make");
    printAt(tk, 11, 12, "sure your printer is set");
    printAt(tk, 12, 12, "up properly and retry.");
    printAt(tk, 13, 12, why.substr(0, kProblemReasonWidth));
    printAt(tk, 14, 12, "<R>=Retry <Esc>=Main Menu");
    const ClickTargets legends = clickableBox(tk, Rect{kProblemTop, kProblemLeft, kProblemBottom, kProblemRight});
    ProblemChoice choice;
    for (;;) {
        const std::string key = c.pollKey();
        if (key.empty()) {
            // Asked only when no key is waiting, so a key already typed wins over the trouble
            // clearing.
            if (cleared && cleared()) {
                choice = ProblemChoice::Cleared;
                break;
            }
            // With a check to repeat, the wait lasts one tick; waiting for a key would hold up the
            // next check until one came.
            if (cleared)
                c.waitTicks(1);
            else
                c.waitForKey();
            continue;
        }
        if (key == "R" || key == "r") {
            choice = ProblemChoice::Retry;
            break;
        }
        if (isEscKey(key)) {
            choice = ProblemChoice::MainMenu;
            break;
        }
    }
    // Every answer leaves the loop by break, not return, so the window opened above is always
    // closed here.
    restoreWindow(tk);
    c.setColour(foreground, background);
    return choice;
}
