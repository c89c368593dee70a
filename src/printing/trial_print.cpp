// The trial print run: confirmation, status box, set-up string, the scoring
// sheet's lines each followed by the cancel check, one form feed.
#include "trial_print.h"

#include "print_boxes.h"
#include "printer_channel.h"

void printTrialRun(Program& p) {
    if (askToBeginPrint(p, PrintBox::Forms) == PrintChoice::Cancel) return;
    showPrintingBox(p, PrintBox::Forms, " PRINTING SCORE SHEET ");
    try {
        PrinterChannel channel(p);
        channel.sendSetup();
        showPrintingCopy(p, 1, 1);
        for (const std::string& line : p.texts.scoringSheetText) {
            channel.sendLine(line);
            if (cancelRequested(p)) cancelPrintRun(p, channel);
        }
        channel.formFeed();
    } catch (const PrintRunCancelled&) {
    }
    erasePrintBox(p, PrintBox::Forms);
}
