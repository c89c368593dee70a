// The PRINT MENU: forms, the booklet run and the point tables. The booklet
// run chains the booklet, one copy of every form and every table into one
// confirmed run.
#include "print_menus.h"

namespace {

enum PrintMenuItem { Forms = 1, Booklet, Tables, MainMenu };

// Each later step runs only while no cancel or Esc has turned the mode off;
// the run is waited for once, at the end of the tables.
void runBookletRun(Program& p, PrinterChannel& out) {
    p.printAllMode = true;
    out.setRunContinues(true);
    printBookletRoutine(p, out);
    if (p.printAllMode) runFormsRoutine(p, out);
    out.setRunContinues(false);
    if (p.printAllMode) runTablesRoutine(p, out);
    p.printAllMode = false;
}

}  // namespace

void runPrintMenu(Program& p) {
    Toolkit& tk = p.tools;
    int selection = MainMenu;
    for (;;) {
        const std::vector<std::string> items = {"Forms Menu", "ORV Program Booklet", "Point Scoring Tables",
                                                "Main Menu"};
        tk.menuTitle = "PRINT MENU";
        MenuResult choice = runMenu(tk, items, 7, 10, selection, ":1:");
        selection = choice.selection;
        if (choice.exitKey == Scan::Esc || selection == MainMenu) return;
        PrinterChannel out(p);  // one print run, one job
        switch (selection) {
            case Forms:
                runFormsRoutine(p, out);
                break;
            case Booklet:
                runBookletRun(p, out);
                break;
            case Tables:
                runTablesRoutine(p, out);
                break;
        }
    }
}
