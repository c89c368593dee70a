// The trial print run: confirmation, status box, set-up string, the entry
// form's lines each followed by the cancel check, one form feed.
#include "trial_print.h"

#include "print_boxes.h"
#include "printer_channel.h"

void printTrialRun(Program& p) {
    if (askToBeginPrint(p, PrintBox::Forms) == PrintChoice::Cancel) return;
    showPrintingBox(p, PrintBox::Forms, " PRINTING ENTRY FORM  ");
    try {
        PrinterChannel channel(p);
        channel.sendSetup();
        showPrintingCopy(p, 1, 1);
        for (const std::string& line : p.texts.entryFormText) {
            channel.sendLine(line);
            if (cancelRequested(p)) cancelPrintRun(p, channel);
        }
        channel.formFeed();
    } catch (const PrintRunCancelled&) {
    }
    erasePrintBox(p, PrintBox::Forms);
}
