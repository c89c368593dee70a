// The information page viewers: one page at a time, full-screen, built off
// the screen and brought on through a transition: a page further on (PgDn,
// Space, Down, End) opens from the centre, one further back (PgUp, Up, Home)
// closes in from the edges.
#include <algorithm>

#include "images.h"
#include "ksmtools.h"

namespace {

// Every step of a transition pauses 40 pause lengths of delay units: 1000
// units a length, as on any processor since the 80386, and no display that
// needs its writes timed to the retrace.
constexpr int kPauseSteps = 40;
constexpr long kPauseLength = 1000;

// Both column ends are included and count from 1. Cells go to the same place they have in the
// page.
void copyCells(Toolkit& tk, const CellBuffer& from, int row, int left, int right) {
    for (int c = left; c <= right; ++c) tk.console.putCell(row, c, from.at(row, c));
}

void pauseStep(Toolkit& tk) { tk.console.pause(kPauseSteps * kPauseLength); }

// The key for the page on the screen: the wheel turns the page as PgUp and
// PgDn do, and a click on a legend of the page's footer acts as its key.
// Neither is heard during a transition, whose clicks and turns are dropped.
Key readPageKey(Toolkit& tk) {
    const ClickTargets legends = clickableBox(tk, kWholeScreen);
    const ConsoleHandle wheel = tk.console.setWheelKeys(Key{0, Scan::PgUp}, Key{0, Scan::PgDn});
    return tk.console.readKey();
}

// What a key on a page does: turn to a page (kept within the list, so
// perhaps the one shown), leave (Esc, and q as in other pagers) or nothing
// but the beep.
struct PageKey {
    enum { Turn, Leave, Refuse } action;
    int page = 0;
};

PageKey pageKey(Key key, int page, int lastPage) {
    if (key.scan == Scan::Esc || key.ch == 'q' || key.ch == 'Q') return {PageKey::Leave};
    if (key.ch == ' ') return {PageKey::Turn, std::min(page + 1, lastPage)};
    if (key.ch != 0) return {PageKey::Refuse};
    switch (key.scan) {
        case Scan::PgUp:
        case Scan::Up:
            return {PageKey::Turn, std::max(page - 1, 1)};
        case Scan::PgDn:
        case Scan::Down:
            return {PageKey::Turn, std::min(page + 1, lastPage)};
        case Scan::Home:
            return {PageKey::Turn, 1};
        case Scan::End:
            return {PageKey::Turn, lastPage};
        default:
            return {PageKey::Refuse};
    }
}

}  // namespace

void openPageFromCentre(Toolkit& tk, const CellBuffer& page) {
    constexpr int rows = kScreenRows, columns = kScreenColumns;
    int top = rows / 2, left = columns / 2, height = 2, width = 2;
    const int step = columns / rows + 1;
    for (;;) {
        for (int r = top; r < top + height; ++r) copyCells(tk, page, r, left, left + width - 1);
        pauseStep(tk);
        if (top <= 2) break;
        --top;
        if (left <= step) break;
        left -= step;
        width = std::min(width + 2 * step, columns);
        height = std::min(height + 2, rows);
    }
    for (int r = 1; r <= rows; ++r) copyCells(tk, page, r, 1, columns);
    pauseStep(tk);
}

void closePageFromEdges(Toolkit& tk, const CellBuffer& page) {
    constexpr int rows = kScreenRows, columns = kScreenColumns;
    const int strip = (columns / 13) / 2;
    for (int i = 1; i <= rows / 2 + 1; ++i) {
        copyCells(tk, page, i, 1, columns);
        copyCells(tk, page, rows + 1 - i, 1, columns);
        for (int r = i + 1; r <= rows - i; ++r) {
            copyCells(tk, page, r, strip * (i - 1) + 1, strip * i);
            copyCells(tk, page, r, columns - strip * i + 1, columns - strip * (i - 1));
        }
        pauseStep(tk);
    }
}

void showPages(Toolkit& tk, std::span<const PackedImage> pages) {
    CellBuffer buffer;
    stopAllEffects(tk);
    const int lastPage = static_cast<int>(pages.size());
    int page = 1, previousPage = 0;
    for (;;) {
        // Page 1 goes straight to the screen; later pages into the buffer,
        // and onto the screen only when the key turned to another page.
        drawPackedImage(tk, pages[page - 1], 0, 0);
        setImageTarget(tk, nullptr);
        if (previousPage != 0 && page < previousPage) closePageFromEdges(tk, buffer);
        if (previousPage != 0 && page > previousPage) openPageFromCentre(tk, buffer);
        const Key key = readPageKey(tk);
        previousPage = page;
        setImageTarget(tk, &buffer);
        const PageKey what = pageKey(key, page, lastPage);
        if (what.action == PageKey::Leave) break;
        if (what.action == PageKey::Refuse) beep(tk);
        if (what.action == PageKey::Turn) page = what.page;
    }
    blankScreen(tk);
    setImageTarget(tk, nullptr);
}

void showAboutPages(Toolkit& tk) { showPages(tk, aboutPages); }

void showExercisePages(Toolkit& tk) { showPages(tk, exercisePages); }
