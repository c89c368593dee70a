// Finding on the class screen: a pupil by name, the next cell to put right,
// and the orders the class is shown in; none of them changes the file.
#include <algorithm>
#include <cctype>
#include <numeric>

#include "class_screen_keys.h"
#include "class_sheet.h"

namespace {

std::string lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A line typed on the message line; nothing for Esc.
std::optional<std::string> typedLine(ClassView& v, std::string_view prompt) {
    Console& c = v.p.console;
    std::string text;
    const uint8_t attr = makeAttribute(Colour::Yellow, Colour::Blue);
    c.setCursorShape(true, 1, 13);
    for (;;) {
        const std::string shown = std::string(prompt) + text;
        for (int i = 1; i <= kScreenColumns; ++i)
            c.putCell(
                kMessageRow, i,
                ScreenCell{i - 1 < static_cast<int>(shown.size()) ? static_cast<uint8_t>(shown[i - 1]) : uint8_t{' '},
                           attr});
        c.moveCursor(kMessageRow, std::min(kScreenColumns, static_cast<int>(shown.size()) + 1));
        const Key k = c.readKey();
        if (k.ch == KeyChar::Esc || k.ch == KeyChar::Enter) {
            c.setCursorVisible(false);
            if (k.ch == KeyChar::Esc) return std::nullopt;
            return text;
        }
        if (k.ch == KeyChar::Backspace && !text.empty())
            text.pop_back();
        else if (k.ch >= ' ' && k.ch <= '~' && static_cast<int>(shown.size()) < kScreenColumns - 1)
            text += static_cast<char>(k.ch);
        else
            beep(v.p.tools);
    }
}

// The file cells of the grid's columns that must hold something to score.
bool problemAt(const GridColumn& g, const std::vector<std::string>& cells, const std::vector<ClassRefusal>& refusals) {
    // Gender to ShuttleRun is a range of the field enum, so this test leans on the order in which
    // the fields are declared.
    if (g.kind != GridColumn::Cell || g.field < Gender || g.field > ShuttleRun) return false;
    // A row can hold fewer cells than the header; one it lacks counts as empty.
    if (g.cell >= cells.size() || cells[g.cell].empty()) return true;
    // Refusals number their columns from 1 and cells from 0: cell 4 looks for column 5.
    return std::any_of(refusals.begin(), refusals.end(),
                       [&](const ClassRefusal& r) { return r.column == static_cast<int>(g.cell) + 1; });
}

}  // namespace

void findPupil(ClassView& v) {
    const GridColumn& name = v.columns[0];
    if (name.cell == SIZE_MAX) {
        v.message = "The class has no name column to find in.";
        return;
    }
    const std::optional<std::string> text = typedLine(v, "Find the pupil named: ");
    if (!text || text->empty()) return;
    const std::string wanted = lower(*text);
    const int rows = v.file.rows();
    // Starts on the row after the cursor's and ends on the cursor's own: with 5 rows and the
    // cursor on 3, it tries 4, 0, 1, 2, 3. An empty class skips the loop, so nothing is divided by
    // 0.
    for (int n = 1; n <= rows; ++n) {
        const int r = (v.row + n) % rows;
        if (lower(v.file.cell(v.fileRow(r), name.cell)).find(wanted) != std::string::npos) {
            v.row = r;
            v.column = 0;
            return;
        }
    }
    v.message = "No pupil's name holds \"" + printableText(*text) + "\".";
    beep(v.p.tools);
}

void sortClass(ClassView& v) {
    const int rows = v.file.rows();
    // The cursor's pupil as a file row, taken while the old order still stands; it is looked up in
    // the new order at the end. The bounds make an empty class ask for row 0 rather than -1.
    const int at = v.fileRow(std::min(v.row, std::max(rows - 1, 0)));
    v.order = static_cast<ClassOrder>((static_cast<int>(v.order) + 1) % 4);
    // Must come before the loop below: with no order set, shown row r is file row r, and both
    // scoreShownRow and the direct reads by r count on that.
    v.shown.clear();
    if (v.order != ClassOrder::File) {
        // One key a row, read once: a sort of a long list reads it through once.
        std::vector<std::string> names(static_cast<std::size_t>(rows));
        std::vector<int> keys(static_cast<std::size_t>(rows));
        const GridColumn& name = v.columns[0];
        for (int r = 0; r < rows; ++r) {
            if (v.order == ClassOrder::Name) {
                names[static_cast<std::size_t>(r)] = name.cell == SIZE_MAX ? "" : lower(v.file.cell(r, name.cell));
                continue;
            }
            ClassPupil pupil;
            std::vector<ClassRefusal> refusals;
            const bool scored = scoreShownRow(v, r, pupil, refusals);
            // The smallest key comes first. Totals are negated, so 280 (-280) stands before 240
            // (-240), and a pupil with none gets 1, after even a total of 0. By award the order is
            // YES, NO, any other answer, then rows not scored.
            keys[static_cast<std::size_t>(r)] = v.order == ClassOrder::Total
                                                    ? (scored && pupil.total ? -*pupil.total : 1)
                                                    : (!scored                  ? 3
                                                       : pupil.award() == "YES" ? 0
                                                       : pupil.award() == "NO"  ? 1
                                                                                : 2);
        }
        v.shown.resize(static_cast<std::size_t>(rows));
        // shown[i] is the file row at shown place i. Starting from 0, 1, 2 and sorting stably
        // keeps equal keys in the file's order. If it ends as 2, 0, 1, the pupil of file row 0 is
        // at shown row 1.
        std::iota(v.shown.begin(), v.shown.end(), 0);
        std::stable_sort(v.shown.begin(), v.shown.end(), [&](int a, int b) {
            return v.order == ClassOrder::Name ? names[static_cast<std::size_t>(a)] < names[static_cast<std::size_t>(b)]
                                               : keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
        });
    }
    // The cursor stays on its pupil.
    v.row = v.shown.empty() ? at : static_cast<int>(std::find(v.shown.begin(), v.shown.end(), at) - v.shown.begin());
    const char* names[] = {"in the file's order", "by name", "by total", "by award"};
    v.message = std::string("Shown ") + names[static_cast<int>(v.order)] + "; the file keeps its own order.";
}

void nextProblem(ClassView& v) {
    const int rows = v.file.rows();
    const int columns = static_cast<int>(v.columns.size());
    // The cursor's row comes up twice: first from the cell right of the cursor, last in full. With
    // 5 rows and the cursor on 3 that is 3, 4, 0, 1, 2, 3, so a lone problem left of the cursor or
    // under it is still found.
    for (int n = 0; n <= rows; ++n) {
        const int r = (v.row + n) % std::max(rows, 1);
        // Ends the search in an empty class, where the max above has kept the remainder from
        // dividing by 0.
        if (r >= rows) break;
        ClassPupil pupil;
        std::vector<ClassRefusal> refusals;
        if (!scoreShownRow(v, r, pupil, refusals)) continue;
        const std::vector<std::string> cells = v.file.cells(v.fileRow(r));
        for (int i = n == 0 ? v.column + 1 : 0; i < columns; ++i) {
            if (!problemAt(v.columns[static_cast<std::size_t>(i)], cells, refusals)) continue;
            v.row = r;
            v.column = i;
            return;
        }
    }
    v.message = "Nothing refused and nothing missing.";
}
