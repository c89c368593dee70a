// F5 on the class screen: the class on its Student Scoring Sheets, through
// the forms' confirmation and status boxes, the same bytes the class
// command prints for the same list.
#include "class_sheet.h"
#include "class_view.h"
#include "print_boxes.h"
#include "printer_channel.h"

void printClassFromScreen(ClassView& v) {
    Program& p = v.p;
    std::vector<SheetPupil> pupils;
    // In the file's order, as the command prints it.
    for (int r = 0; r < v.file.rows(); ++r) {
        ClassPupil pupil;
        std::vector<ClassRefusal> refusals;
        if (scoreFileRow(v, r, pupil, refusals)) pupils.push_back({printableText(pupil.name), pupil});
    }
    const std::vector<std::vector<std::string>> sheets =
        classSheets(p.texts.scoringSheetText, pupils, std::string_view(), Season::None);
    drawPrintBox(p, PrintBox::Forms);
    if (askToBeginPrint(p, PrintBox::Forms) == PrintChoice::Cancel) return;
    const ClickTargets cancel = showPrintingBox(p, PrintBox::Forms, " PRINTING SCORE SHEET ");
    try {
        PrinterChannel out(p);
        printClassSheets(out, sheets, [&] {
            if (cancelRequested(p)) cancelPrintRun(out);
        });
        out.finishRun();
        v.message = "The class's " + std::to_string(sheets.size()) + " scoring sheet(s) were printed.";
    } catch (const PrintRunCancelled&) {
        v.message = "Printing cancelled.";
    }
    erasePrintBox(p, PrintBox::Forms);
}
