// The booklet: asked for every time, also inside the booklet run, then its
// stored lines as they stand; the form feeds in its text do the paging.
#include "print_boxes.h"
#include "print_menus.h"

void printBookletRoutine(Program& p, PrinterChannel& out) {
    if (askToBeginPrint(p, PrintBox::Booklet) == PrintChoice::Cancel) {
        out.setPrintAllMode(false);  // nothing more of a booklet run either
        return;
    }
    const ClickTargets cancel = showPrintingBox(p, PrintBox::Booklet);
    try {
        out.sendSetup();
        for (const std::string& line : p.texts.bookletText) {
            out.sendLine(line);
            if (cancelRequested(p)) cancelPrintRun(out);
        }
        out.formFeed();
        out.finishRun();
    } catch (const PrintRunCancelled&) {
    }
    erasePrintBox(p, PrintBox::Booklet);
}
