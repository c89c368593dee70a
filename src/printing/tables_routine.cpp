// The tables menu: one point table or all seven, asked for once. Inside the
// booklet run it prints all seven without a menu or a question.
#include "print_boxes.h"
#include "print_menus.h"
#include "table_printout.h"

namespace {

constexpr int kPrintAll = kTableCount + 1, kBack = kTableCount + 2;
constexpr Rect kTablesBox{8, 10, 13, 32};

// Items 1 to 7 are the tables in TableId order.
std::vector<std::string> tablesMenuItems() {
    std::vector<std::string> items;
    for (const TableShape& shape : kTableShapes) items.emplace_back(shape.printItem);
    items.insert(items.end(), {"Print All Tables", "Back To Print Menu"});
    return items;
}

}  // namespace

void runTablesRoutine(Program& p, PrinterChannel& out) {
    Toolkit& tk = p.tools;
    int choice = kPrintAll;
    if (!out.printAllMode()) {
        if (p.settings.glittering.on())
            protectFromGlitter(tk, GlitterId::A, kTablesBox.top, kTablesBox.left, kTablesBox.bottom, kTablesBox.right);
        MenuResult menu = runMenu(tk, {.title = kPrintMenuTitle, .row = 7, .column = 10}, tablesMenuItems(), kBack);
        if (menu.exitKey == Scan::Esc || menu.selection == kBack) return;
        choice = menu.selection;
        if (askToBeginPrint(p, PrintBox::Tables) == PrintChoice::Cancel) return;
    }
    const ClickTargets cancel = showPrintingBox(p, PrintBox::Tables);
    try {
        out.sendSetup();
        if (choice == kPrintAll) {
            out.setPrintAllMode(true);
            for (const TableShape& shape : kTableShapes)
                if (out.printAllMode()) printPointTable(p, out, shape.table);
            out.setPrintAllMode(false);
        } else {
            printPointTable(p, out, static_cast<TableId>(choice - 1));
        }
        out.finishRun();
    } catch (const PrintRunCancelled&) {
    }
    erasePrintBox(p, PrintBox::Tables);
}
