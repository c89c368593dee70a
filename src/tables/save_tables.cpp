// Saving the score tables: a wait box while the table block goes into the
// program file, merged cell by cell with what another copy saved meanwhile,
// and a dialog to retry or abandon when the disk or the file refuses. The store writes a new copy of the file and
// renames it over the old one, so a retry carries on in that copy where it failed and an abandoned save leaves the old
// file, and its old tables, whole.
#include "data_tail.h"
#include "ksmtbl.h"

namespace {

constexpr Rect kWaitBox{9, 25, 11, 55};
constexpr int kWaitRow = 10;
constexpr std::string_view kWaitText = "Please Wait...Saving Tables";

constexpr Rect kFailureBox{7, 20, 14, 60};
constexpr int kFailureFirstRow = 8, kFailureKeysRow = 13;
constexpr std::string_view kFailureLines[] = {"The tables are not able to be ", "SAVED because of a disk or file",
                                              "error.  Please check your disk", "or drive.                     "};
constexpr std::string_view kFailureKeys = "<R>=Retry Save  <Esc>=Abort Save";

void protectBox(Program& p, const Rect& r) {
    if (p.settings.glittering.on()) protectFromGlitter(p.tools, GlitterId::B, r.top, r.left, r.bottom, r.right);
}

void drawFramedBox(Program& p, const Rect& r) {
    drawBox(p.tools, r.top, r.left, r.bottom, r.right, BoxStyle::SolidFrame);
}

void showWaitBox(Program& p) {
    protectBox(p, kWaitBox);
    drawFramedBox(p, kWaitBox);
    printCentred(p.tools, kWaitRow, kWaitText);
    p.console.service();  // in view while a slow disk writes
}

// The failure dialog; true for R or r (retry), false for Esc (abandon).
bool askToRetry(Program& p) {
    Toolkit& tk = p.tools;
    blankScreen(tk);
    protectBox(p, kFailureBox);
    drawFramedBox(p, kFailureBox);
    int row = kFailureFirstRow;
    for (std::string_view line : kFailureLines) printCentred(tk, row++, line);
    printCentred(tk, kFailureKeysRow, kFailureKeys);

    flushKeys(tk);
    const ClickTargets legends = clickableBox(tk, kFailureBox);
    Key key;
    do {
        key = p.console.readKey();
    } while (key.ch != 'R' && key.ch != 'r' && key.ch != KeyChar::Esc);
    const Rect& r = kFailureBox;
    drawBox(tk, r.top, r.left, r.bottom, r.right, BoxStyle::Blank);
    return key.ch != KeyChar::Esc;
}

}  // namespace

void saveScoreTables(Program& p) {
    blankScreen(p.tools);
    showWaitBox(p);
    ProgramFilePatch patch = tableSavePatch(p);
    patch.refuseReadOnly = true;  // F3 on a read-only file says so, changed or not
    for (;;) {
        try {
            patch.carryOn();
            break;
        } catch (const Failure&) {
            if (!askToRetry(p)) {
                takeSavedTables(p, patch);  // renamed into place before it failed
                return;                     // the patch removes its copy
            }
            showWaitBox(p);
        }
    }
    takeSavedTables(p, patch);  // what another copy saved meanwhile is shown too
    blankScreen(p.tools);
    // Clicks made while the tables were written were on no target.
    p.console.takeArrivedKeys();
}
