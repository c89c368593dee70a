// The class screen's key loop: opening the list, moving about the grid,
// typing into cells, adding and removing pupils, undo and redo, the mouse,
// and leaving with the changes saved or not.
#include "class_screen.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "class_screen_keys.h"
#include "class_sheet.h"
#include "class_view.h"
#include "shown_text.h"
#include "workbook_source.h"

namespace {

constexpr const char* kReadOnly =
    "A spreadsheet file, shown and printed as is: to change it here, save it as CSV and open that.";

// A click on a cell arrives as this key, with the cell in its row and column.
constexpr uint8_t kClickScan = 0xf0;
// Two clicks on a cell within this many ticks edit it.
constexpr long kDoubleClickTicks = 9;

// Only the template's first line with its newline, so that a new class starts with the column
// names and no pupils.
std::string headerOfTemplate() {
    const std::string t = classTemplate();
    return t.substr(0, t.find('\n') + 1);
}

// The list opened into the view; false, with the reason said in a box, when
// it cannot be.
// A spreadsheet file's first sheet as the CSV it would save as; nothing,
// with the reason in `why`, when it cannot be read.
std::unique_ptr<ClassFileBytes> spreadsheetBytes(const std::string& path, std::string& why) {
    WorkbookSource workbook;
    if (!workbook.open(path, "", why)) return nullptr;
    std::string csv;
    char piece[1 << 16];
    while (const std::size_t n = workbook.read(piece, sizeof piece)) csv.append(piece, n);
    // A read of 0 ends the loop on a failure as well as at the end of the sheet, so the failure is
    // asked for here; without this, part of a class would open as if it were whole.
    if (!workbook.failure().empty()) {
        why = workbook.failure();
        return nullptr;
    }
    return classFileBytes(std::move(csv));
}

bool openList(ClassView& v) {
    std::string why;
    bool missing = false;
    // Judged by how the file starts, not by its extension. It picks the reader just below, and
    // mayChange refuses changes by it for as long as the screen runs.
    v.readOnly = fileStartsAsZip(v.path);
    std::unique_ptr<ClassFileBytes> bytes =
        v.readOnly ? spreadsheetBytes(v.path, why) : openClassFileBytes(v.path, why, missing);
    const std::string shown = shownText(v.path, 60);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(v.path).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder. The
    // error_code keeps is_directory from throwing; a folder it cannot look at counts as not there.
    if (missing && !std::filesystem::is_directory(folder.empty() ? "." : folder, error)) {
        // Refused now rather than after a whole class is typed in.
        askInBox(v,
                 {"ksm: cannot create " + shown + ":", "its folder does not exist.", "",
                  "Nothing was written.  <Esc>=Main Menu"},
                 "\x1b");
        return false;
    }
    if (!bytes && missing) bytes = classFileBytes(headerOfTemplate());
    if (!bytes) {
        askInBox(v, {"ksm: cannot read " + shown + ": " + why, "", "Nothing was written.  <Esc>=Main Menu"}, "\x1b");
        return false;
    }
    // saveClassFile compares this with the file's stamp at the time of saving, to see whether
    // something else has written it. A new class takes none, having no file yet.
    if (!missing) v.stamp = fileStamp(v.path);
    if (std::optional<CsvFault> fault = v.file.open(std::move(bytes))) {
        askInBox(
            v,
            {shown + ":" + std::to_string(fault->line) + ":" + std::to_string(fault->column) + ": " + fault->message,
             "", "Nothing was written.  <Esc>=Main Menu"},
            "\x1b");
        return false;
    }
    v.columns = gridColumns(v.file);
    if (missing) v.message = "A new class: " + shownFileName(v.path) + " is written when it is saved with F3.";
    if (v.readOnly) v.message = kReadOnly;
    return true;
}

// The cursor's step once a cell is finished: 0 goes down as the Down key does, and a code not
// listed, such as -1, leaves it where it is. No bound is checked here; the key loop calls
// scrollToCursor before it draws again.
void moveAfterEdit(ClassView& v, int exitKey) {
    if (exitKey == 0 || exitKey == Scan::Down) ++v.row;
    if (exitKey == Scan::Up) --v.row;
    if (exitKey == Scan::Tab) ++v.column;
    if (exitKey == Scan::PgUp) v.row -= kGridRows;
    if (exitKey == Scan::PgDn) v.row += kGridRows;
}

std::string pupilName(ClassView& v, int shownRow) {
    const GridColumn& name = v.columns[0];
    const std::string text = name.cell == SIZE_MAX ? "" : v.file.cell(v.fileRow(shownRow), name.cell);
    return text.empty() ? "row " + std::to_string(v.fileRow(shownRow) + 2) : printableText(text);
}

void changedRows(ClassView& v) {
    // The order shown follows rows that no longer stand where they stood.
    v.shown.clear();
    v.order = ClassOrder::File;
    recountFigures(v);
}

void removePupil(ClassView& v) {
    if (!mayChange(v)) return;
    if (v.row >= v.file.rows()) return beep(v.p.tools);
    const std::string name = pupilName(v, v.row);
    if (askInBox(v, {"Remove " + name + " from the class?", "", "<Y>=Remove <N>=Keep"}, "YN\x1b") != 'Y') return;
    v.file.deleteRow(v.fileRow(v.row));
    changedRows(v);
    v.message = "Removed " + name + "; ^U puts the pupil back.";
}

void addPupil(ClassView& v) {
    if (!mayChange(v)) return;
    // An empty class has no row to follow, so the pupil goes in at 0. Otherwise the new row
    // follows the cursor's pupil in the file: from file row 4 it becomes row 5. changedRows then
    // puts back the file's order, which lets the same number serve as the shown row.
    const int at = v.file.rows() == 0 ? 0 : v.fileRow(v.row) + 1;
    v.file.insertRow(at);
    changedRows(v);
    v.row = at;
    v.column = 0;
}

void undoOrRedo(ClassView& v, bool undo) {
    if (!mayChange(v)) return;
    const bool done = undo ? v.file.undo() : v.file.redo();
    if (!done) {
        v.message = undo ? "Nothing more to undo." : "Nothing to redo.";
        return beep(v.p.tools);
    }
    changedRows(v);
    v.message = undo ? "Undone." : "Redone.";
}

// Esc: false while the screen goes on.
bool mayLeave(ClassView& v) {
    if (!v.file.changed()) return true;
    const char key = askInBox(
        v,
        {"The class has changes that are not saved.", "", "<S>=Save and leave  <L>=Leave without saving  <Esc>=Stay"},
        "SL\x1b");
    if (key == 'L') return true;
    // Leaves only once the save has gone through: one that fails or is called off gives false, and
    // the screen stays with the changes still in it.
    return key == 'S' && saveClassFile(v);
}

struct Clicks {
    long tick = -1;
    int row = 0, column = 0;
};

// A click selects the cell under it; a second one soon after edits it.
int cellClicked(ClassView& v, const Key& k, Clicks& last) {
    const int shownRow = v.top + k.row - kFirstGridRow;
    int column = -1;
    for (int i = 0; i < static_cast<int>(v.columns.size()); ++i) {
        // The first column stays put while the others scroll, so it is tried even when v.left has
        // moved past it.
        if (i != 0 && i < v.left) continue;
        const int x = screenColumnOf(v, i);
        if ((i == 0 || x > 1) && k.column >= x && k.column < x + v.columns[static_cast<std::size_t>(i)].width + 1)
            column = i;
    }
    // An empty class still takes a click on its first row. A click off the cells gives -1 and
    // leaves both the cursor and the last click as they were.
    if (column < 0 || shownRow >= std::max(v.file.rows(), 1)) return -1;
    // Worked out before `last` is overwritten below. A gap of 9 ticks still edits, 10 does not.
    const bool twice =
        last.row == shownRow && last.column == column && v.p.console.tickCount() - last.tick <= kDoubleClickTicks;
    v.row = shownRow, v.column = column;
    last = {v.p.console.tickCount(), shownRow, column};
    return twice ? editCurrentCell(v, 0) : -1;
}

// One key of the grid; false when the screen is left.
bool onKey(ClassView& v, const Key& k, Clicks& clicks) {
    const int lastColumn = static_cast<int>(v.columns.size()) - 1;
    switch (k.scan) {
        case Scan::Up:
            --v.row;
            return true;
        case Scan::Down:
            ++v.row;
            return true;
        case Scan::Left:
            --v.column;
            return true;
        case Scan::Right:
            ++v.column;
            return true;
        case Scan::PgUp:
            v.row -= kGridRows;
            return true;
        case Scan::PgDn:
            v.row += kGridRows;
            return true;
        case Scan::Home:
            v.column = 0;
            return true;
        case Scan::End:
            v.column = lastColumn;
            return true;
        case kCtrlHome:
            v.row = 0;
            return true;
        case kCtrlEnd:
            v.row = v.file.rows() - 1;
            return true;
        case Scan::Insert:
            addPupil(v);
            return true;
        case Scan::Delete:
            removePupil(v);
            return true;
        case Scan::F3:
            saveClassFile(v);
            return true;
        case kPrintKey:
            printClassFromScreen(v);
            return true;
        case kSortKey:
            sortClass(v);
            return true;
        case kNextProblemKey:
            nextProblem(v);
            return true;
        case kClickScan: {
            const int exitKey = cellClicked(v, k, clicks);
            // -1 is a click that edited nothing and Esc an edit given up; neither moves the
            // cursor.
            if (exitKey >= 0 && exitKey != Scan::Esc) moveAfterEdit(v, exitKey);
            return true;
        }
        default:
            break;
    }
    if (k.ch == KeyChar::Esc) return !mayLeave(v);
    if (k.ch == KeyChar::Tab) {
        v.column = v.column == lastColumn ? 0 : v.column + 1;
    } else if (k.scan == Scan::Tab) {  // Shift-Tab
        v.column = v.column == 0 ? lastColumn : v.column - 1;
    } else if (k.ch == kCtrlU || k.ch == kCtrlR) {
        undoOrRedo(v, k.ch == kCtrlU);
    } else if (k.ch == '/') {
        findPupil(v);
    } else if (k.ch == KeyChar::Enter || (k.ch > ' ' && k.ch <= '~')) {
        // A printing character is handed over as the first one typed, while Enter hands over 0 for
        // none. A blank is outside the range and ends in the beep below.
        const int exitKey = editCurrentCell(v, k.ch == KeyChar::Enter ? 0 : static_cast<char>(k.ch));
        if (exitKey != Scan::Esc) moveAfterEdit(v, exitKey);
    } else if (k.ch != 0) {
        beep(v.p.tools);
    }
    return true;
}

}  // namespace

// Asked first by removePupil, addPupil, undoOrRedo and saveClassFile, so that a spreadsheet file
// is not written over with CSV. It gives the reason and the beep itself; the callers just return.
bool mayChange(ClassView& v) {
    if (!v.readOnly) return true;
    v.message = kReadOnly;
    beep(v.p.tools);
    return false;
}

void runClassScreen(Program& p, const std::string& path) {
    Console& c = p.console;
    blankScreen(p.tools);
    ClassView v(p, path);
    if (!openList(v)) {
        blankScreen(p.tools);
        return;
    }
    // The handler holds v by reference, so v must be declared before it and outlive it.
    const TickHandle counter = c.addTickHandler([&v] {
        if (v.figures.done) return;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(kFiguresSecondsPerTick));
        // A class of 1200 rows is counted by the third tick at the latest: 500, 1000, 1200. Where
        // time is left in a tick, lots of 100 follow until it is used up.
        countFigures(v, kFiguresRowsPerTick);
        while (!v.figures.done && Clock::now() < until) countFigures(v, kFiguresRowsAtATime);
        drawClassTitle(v);
    });
    const ConsoleHandle grid =
        c.addClickTarget(Rect{kFirstGridRow, 1, kFirstGridRow + kGridRows - 1, kScreenColumns}, Key{0, kClickScan});
    const ConsoleHandle wheel = c.setWheelKeys(Key{0, Scan::Up}, Key{0, Scan::Down});
    Clicks clicks;
    for (bool on = true; on;) {
        // Must come before the drawing: onKey and moveAfterEdit move the cursor without checking
        // it against the grid.
        scrollToCursor(v);
        drawClassScreen(v);
        const Key k = c.readKey();
        // Cleared between the key and its work, so a message stays up until the next key, and one
        // that onKey sets is drawn on the next round.
        v.message.clear();
        try {
            on = onKey(v, k, clicks);
        } catch (const MainMenuRestart&) {
            // The printer-problem box's Main Menu: the class's changes are
            // not dropped without asking.
            if (v.file.changed() &&
                askInBox(v, {"The class has changes that are not saved.", "", "<S>=Save  <L>=Leave without saving"},
                         "SL") == 'S')
                saveClassFile(v);
            throw;
        }
    }
    blankScreen(p.tools);
}
