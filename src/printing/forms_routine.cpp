// The forms menu: one form or all four, in any number of copies. Inside the
// booklet run it prints one copy of each form without a menu or a question.
#include <string>

#include "numbers.h"
#include "print_boxes.h"
#include "print_menus.h"

namespace {

constexpr int kPrintAllForms = 1, kFirstForm = 2, kLastForm = 5, kBack = 6;
constexpr Rect kCopiesBox{7, 10, 14, 26};
constexpr int kCopiesWidth = 3;

struct Form {
    std::string_view menuText;
    std::vector<std::string> DocumentTexts::*text;
    std::string_view statusTitle;
};

// Forms 2 to 5, in forms-menu order.
const Form kForms[] = {
    {"Student Scoring Sheet", &DocumentTexts::scoringSheetText, " PRINTING SCORE SHEET "},
    {"Request for Certificates", &DocumentTexts::certificateRequestText, "PRINTING CERT REQUEST "},
    {"Student's Annual Record", &DocumentTexts::annualRecordText, "PRINTING ANNUAL RECORD"},
    {"Invitational Meet Entry Form", &DocumentTexts::entryFormText, " PRINTING ENTRY FORM  "},
};

// "Print All Forms", the four forms, and the way back.
std::vector<std::string> formsMenuItems() {
    std::vector<std::string> items = {"Print All Forms"};
    for (const Form& form : kForms) items.emplace_back(form.menuText);
    items.emplace_back("Back to Print Menu");
    return items;
}

// The copies prompt; 0 when Esc ended it. A typed count is rounded half to
// even, and a text without digits counts as 0.
int askCopies(Toolkit& tk) {
    drawBox(tk, kCopiesBox.top, kCopiesBox.left, kCopiesBox.bottom, kCopiesBox.right, BoxStyle::SolidFrame);
    printAt(tk, 9, 14, "HOW MANY?");
    printAt(tk, 13, 12, "<ESC>=Cancel");
    ClickTargets legends = clickableBox(tk, kCopiesBox);
    tk.console.moveCursor(11, 17);
    FieldResult field = editField(tk, "", kCopiesWidth, FieldKind::Number, kEscOnly);
    legends.clear();
    drawBox(tk, kCopiesBox.top, kCopiesBox.left, kCopiesBox.bottom, kCopiesBox.right, BoxStyle::Blank);
    if (field.exitKey == Scan::Esc) return 0;
    return static_cast<int>(roundHalfEven(readLeadingNumber(field.value)));
}

// One form in every copy; false when the user declined or cancelled. A
// negative count sends the set-up string and no copy. After the routine's
// last form the box stays until the run is printed.
bool printForm(Program& p, PrinterChannel& out, int formNumber, int copies, bool ask, bool last) {
    const Form& form = kForms[formNumber - kFirstForm];
    drawPrintBox(p, PrintBox::Forms);
    if (ask && askToBeginPrint(p, PrintBox::Forms) == PrintChoice::Cancel) return false;
    const ClickTargets cancel = showPrintingBox(p, PrintBox::Forms, form.statusTitle);
    bool printed = true;
    try {
        out.sendSetup();
        for (int copy = 1; copy <= copies; ++copy) {
            showPrintingCopy(p, copy, copies);
            for (const std::string& line : p.texts.*form.text) {
                out.sendLine(line);
                if (cancelRequested(p)) cancelPrintRun(out);
            }
            out.formFeed();
        }
        if (last) out.finishRun();
    } catch (const PrintRunCancelled&) {
        printed = false;
    }
    erasePrintBox(p, PrintBox::Forms);
    return printed;
}

}  // namespace

void runFormsRoutine(Program& p, PrinterChannel& out) {
    Toolkit& tk = p.tools;
    int choice = kPrintAllForms;
    int copies = 1;
    if (!out.printAllMode()) {
        MenuResult menu = runMenu(tk, {.title = "PRINT FORMS MENU", .row = 7, .column = 5}, formsMenuItems(), 1);
        if (menu.exitKey == Scan::Esc || menu.selection == kBack) return;
        choice = menu.selection;
        copies = askCopies(tk);
        if (copies == 0) return;
    }
    if (choice != kPrintAllForms) {
        printForm(p, out, choice, copies, !out.printAllMode(), true);
        return;
    }
    // All four in form order, each in every copy, with the copies prompt as
    // the only question.
    for (int form = kFirstForm; form <= kLastForm; ++form)
        if (!printForm(p, out, form, copies, false, form == kLastForm)) return;
}
