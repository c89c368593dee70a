// Scripted keys on a virtual clock, and the screen dump.
#include "headless_console.h"

#include <cstdio>
#include <map>

#include "cp437.h"

// Plays scripted keys on a virtual clock and renders screen cells as text. Typing calls queue keys
// with delays; nextKey counts a key's delay from the first request after the previous key was
// taken, then moves the clock to the due time or the deadline without sleeping. present keeps the
// latest frame's cells, while dumpScreen reads the console's own cells and appends the cursor line
// to dumpCells.
std::optional<Key> HeadlessBackend::nextKey(double deadline) {
    if (!script_.empty()) {
        if (keyDueAt_ < 0) keyDueAt_ = clock_ + script_.front().delay;
        idleSince_ = -1;
        // A deadline already past still yields a key that is due now, so polling takes keys too.
        if (keyDueAt_ <= std::max(deadline, clock_)) {
            clock_ = std::max(clock_, keyDueAt_);
            Key key = script_.front().key;
            script_.pop_front();
            keyDueAt_ = -1;
            return key;
        }
    } else {
        if (idleSince_ < 0) idleSince_ = clock_;
        // Idle time adds up over successive waits: begun at 1000 with a limit of 30, a deadline of
        // 1030 returns no key and 1031 throws.
        if (deadline > clock_ && deadline - idleSince_ > idleLimit) throw ScriptExhausted();
    }
    clock_ = std::max(clock_, deadline);
    return std::nullopt;
}

void HeadlessBackend::present(const Frame& frame) {
    ++presents;
    presented = frame.cells;
}

void HeadlessBackend::typeText(std::string_view text) {
    for (char ch : text) {
        // A pending pause delays the first character alone.
        script_.push_back({Key{static_cast<uint8_t>(ch), scanCodeOf(ch)}, pendingDelay_});
        pendingDelay_ = 0;
    }
}

uint8_t scanCodeOf(char ch) {
    switch (ch) {
        case '\r':
            return Scan::Enter;
        case '\t':
            return Scan::Tab;
        case '\b':
            return Scan::Backspace;
        case KeyChar::Esc:
            return Scan::Esc;
        default:
            return printableScanCode(ch);
    }
}

std::string dumpCells(const CellArray& cells) {
    std::string out;
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) out += cp437::glyphUtf8(cells[r * kScreenColumns + c].ch);
        out += '\n';
    }
    out += "--\n";
    std::map<uint8_t, char> letters;
    std::vector<uint8_t> order;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            uint8_t a = cells[r * kScreenColumns + c].attr;
            if (!letters.count(a)) {
                // Letters follow first appearance in row order; from the 63rd distinct attribute
                // on, '?' is shared.
                char letter = order.size() < 62 ? alphabet[order.size()] : '?';
                letters[a] = letter;
                order.push_back(a);
            }
            out += letters[a];
        }
        out += '\n';
    }
    out += "--\n";
    for (uint8_t a : order) {
        char line[64];
        // Attribute 9E gives fg 14, bg 1 and blink, its top bit.
        std::snprintf(line, sizeof line, "%c %02X fg %d bg %d%s\n", letters[a], a, a & 15, (a >> 4) & 7,
                      (a & 128) ? " blink" : "");
        out += line;
    }
    return out;
}

std::string dumpScreen(const Console& console) {
    char cursor[64];
    std::snprintf(cursor, sizeof cursor, "cursor %d,%d %s\n", console.cursorRow(), console.cursorColumn(),
                  console.cursorVisible() ? "shown" : "hidden");
    return dumpCells(console.cells()) + cursor;
}
