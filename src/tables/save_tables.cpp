// Saving the score tables: a wait box while the table block goes into the
// program file, merged cell by cell with what another copy saved meanwhile,
// and a dialog to retry or abandon when the disk or the file refuses. The store writes a new copy of the file and
// renames it over the old one, so a retry carries on in that copy where it failed and an abandoned save leaves the old
// file, and its old tables, whole.
#include <cctype>

#include "data_tail.h"
#include "ksmtbl.h"
#include "unsaved.h"

namespace {

constexpr Rect kWaitBox{9, 25, 11, 55};
constexpr int kWaitRow = 10;
constexpr std::string_view kWaitText = "Please Wait...Saving Tables";

constexpr Rect kFailureBox{7, 20, 14, 60};
constexpr int kFailureFirstRow = 8, kFailureKeysRow = 13;
constexpr std::string_view kFailureLines[] = {"The tables are not able to be ", "SAVED because of a disk or file",
                                              "error.  Please check your disk", "or drive.                     "};
constexpr std::string_view kFailureKeys = "<R>=Retry Save  <Esc>=Abort Save";
// Why, under the dialog: a few lines of at most the screen's width less a
// margin each side.
constexpr int kReasonFirstRow = 16, kReasonRows = 3;
constexpr std::size_t kReasonWidth = 76;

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

// `text` in lines of at most `width`, broken at spaces where it can be.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = std::min(width, text.size());
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (text.starts_with(' ')) text.remove_prefix(1);
    }
    return lines;
}

// The file's folder is left out, to keep the lines few; standard error
// says the reason whole at quit.
void showReason(Program& p, std::string reason) {
    const std::string folder = folderOf(p.ownRecords ? p.recordsPath : p.programPath) + "/";
    for (std::size_t at; (at = reason.find(folder)) != std::string::npos;) reason.erase(at, folder.size());
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    std::vector<std::string> lines = wrapped(reason, kReasonWidth);
    if (lines.size() > kReasonRows) {
        lines.resize(kReasonRows);
        lines.back().replace(lines.back().size() - 3, 3, "...");
    }
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    // Out of the glitter's way, as the box is.
    const int left = 40 - static_cast<int>(widest / 2);
    if (p.settings.glittering.on())
        alsoProtectFromGlitter(p.tools, GlitterId::B,
                               Rect{kReasonFirstRow, left, kReasonFirstRow + static_cast<int>(lines.size()) - 1,
                                    left + static_cast<int>(widest) - 1});
    int row = kReasonFirstRow;
    for (const std::string& line : lines) printCentred(p.tools, row++, line);
}

// The failure dialog, with its reason under it; true for R or r (retry),
// false for Esc (abandon).
bool askToRetry(Program& p, const std::string& reason) {
    Toolkit& tk = p.tools;
    blankScreen(tk);
    protectBox(p, kFailureBox);
    drawFramedBox(p, kFailureBox);
    int row = kFailureFirstRow;
    for (std::string_view line : kFailureLines) printCentred(tk, row++, line);
    printCentred(tk, kFailureKeysRow, kFailureKeys);
    showReason(p, reason);

    flushKeys(tk);
    const ClickTargets legends = clickableBox(tk, kFailureBox);
    Key key;
    do {
        key = p.console.readKey();
    } while (key.ch != 'R' && key.ch != 'r' && key.ch != KeyChar::Esc);
    const Rect& r = kFailureBox;
    drawBox(tk, r.top, r.left, r.bottom, r.right, BoxStyle::Blank);
    drawBox(tk, kReasonFirstRow, 1, kReasonFirstRow + kReasonRows - 1, kScreenColumns, BoxStyle::Blank);
    alsoProtectFromGlitter(tk, GlitterId::B, Rect{});
    return key.ch != KeyChar::Esc;
}

}  // namespace

void saveScoreTables(Program& p) {
    blankScreen(p.tools);
    showWaitBox(p);
    ProgramFilePatch patch = tableSavePatch(p);
    patch.refuseReadOnly = true;  // F3 on a read-only file says so, changed or not
    patch.lockPause = consoleLockPause(p.console);
    for (;;) {
        try {
            patch.carryOn();
            break;
        } catch (const Failure& failure) {
            const std::string reason = refusalText(failure);
            if (!askToRetry(p, reason)) {
                takeSavedTables(p, patch);  // renamed into place before it failed
                p.tablesRefused = reason;   // said again at quit
                return;                     // the patch removes its copy
            }
            showWaitBox(p);
        }
    }
    takeSavedTables(p, patch);  // what another copy saved meanwhile is shown too
    p.tablesRefused.clear();
    blankScreen(p.tools);
    // Clicks made while the tables were written were on no target.
    p.console.takeArrivedKeys();
}
