// The PRINT MENU: forms, the booklet run and the point tables. The booklet
// run chains the booklet, one copy of every form and every table into one
// confirmed run.
#include <iterator>

#include "menu_texts.h"
#include "print_menus.h"

namespace {

// Each later step runs only while no cancel or Esc has turned the mode off;
// the run is waited for once, at the end of the tables.
void runBookletRun(Program& p, PrinterChannel& out) {
    out.setPrintAllMode(true);
    out.setRunContinues(true);
    printBookletRoutine(p, out);
    if (out.printAllMode()) runFormsRoutine(p, out);
    out.setRunContinues(false);
    if (out.printAllMode()) runTablesRoutine(p, out);
}

struct PrintMenuEntry {
    std::string_view text;
    void (*print)(Program&, PrinterChannel&);  // one print run; null for "Main Menu", which leaves
};

// The texts are in assets/menus/menu_texts.txt.
const PrintMenuEntry kPrintMenu[] = {
    {menu_text::printFormsMenu, runFormsRoutine},
    {menu_text::printBooklet, runBookletRun},
    {menu_text::printTables, runTablesRoutine},
    {menu_text::printMainMenu, nullptr},
};
constexpr int kMainMenu = std::size(kPrintMenu);

}  // namespace

void runPrintMenu(Program& p) {
    int selection = kMainMenu;
    for (;;) {
        MenuResult choice =
            runMenu(p.tools, {.title = kPrintMenuTitle, .row = 7, .column = 10}, entryTexts(kPrintMenu), selection);
        selection = choice.selection;
        const PrintMenuEntry& entry = kPrintMenu[selection - 1];
        if (choice.exitKey == Scan::Esc || !entry.print) return;
        PrinterChannel out(p);  // one print run, one job
        entry.print(p, out);
    }
}
