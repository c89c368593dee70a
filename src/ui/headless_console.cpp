// Scripted keys on a virtual clock, and the screen dump.
#include "headless_console.h"

#include <cstdio>
#include <map>

#include "cp437.h"

// Hands out the next scripted key if it falls due by the deadline; otherwise moves the virtual
// clock to the deadline and returns nothing, so no real time passes.
std::optional<Key> HeadlessBackend::nextKey(double deadline) {
    if (!script_.empty()) {
        // The due time is fixed when the key is first waited for and kept until it is taken, so
        // several short waits add up to one delay instead of restarting it.
        if (keyDueAt_ < 0) keyDueAt_ = clock_ + script_.front().delay;
        idleSince_ = -1;
        // With a deadline already past, a key due at the current clock is still delivered.
        if (keyDueAt_ <= std::max(deadline, clock_)) {
            clock_ = std::max(clock_, keyDueAt_);
            Key key = script_.front().key;
            script_.pop_front();
            keyDueAt_ = -1;
            return key;
        }
    } else {
        if (idleSince_ < 0) idleSince_ = clock_;
        // Only a wait that would move the clock can throw; a poll on an empty script just returns
        // nothing, however long the idle time.
        if (deadline > clock_ && deadline - idleSince_ > idleLimit) throw ScriptExhausted();
    }
    clock_ = std::max(clock_, deadline);
    return std::nullopt;
}

void HeadlessBackend::present(const Frame&) { ++presents; }

void HeadlessBackend::typeText(std::string_view text) {
    for (char ch : text) {
        // The pending delay goes to the first character alone; the rest of the text follows with
        // none.
        script_.push_back({Key{static_cast<uint8_t>(ch), scanCodeOf(ch)}, pendingDelay_});
        pendingDelay_ = 0;
    }
}

uint8_t scanCodeOf(char ch) {
    static const std::map<char, uint8_t> codes = [] {
        std::map<char, uint8_t> m;
        auto row = [&](const char* keys, const char* shifted, uint8_t first) {
            for (int i = 0; keys[i]; ++i) {
                // Codes run consecutively along a row: 'e', at index 2 of the row starting at 16,
                // gets 18, and so does 'E'.
                m[keys[i]] = static_cast<uint8_t>(first + i);
                if (shifted[i] != ' ') m[shifted[i]] = static_cast<uint8_t>(first + i);
            }
        };
        row("1234567890-=", "!@#$%^&*()_+", 2);
        row("qwertyuiop[]", "QWERTYUIOP{}", 16);
        row("asdfghjkl;'`", "ASDFGHJKL:\"~", 30);
        row("\\zxcvbnm,./", "|ZXCVBNM<>?", 43);
        m[' '] = 57;
        m['\r'] = 28;
        m['\t'] = 15;
        m['\b'] = 14;
        m[27] = 1;
        return m;
    }();
    auto it = codes.find(ch);
    return it == codes.end() ? 0 : it->second;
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
                // Letters go out in order of first appearance; from the 63rd distinct attribute on
                // they share '?', and only the legend tells them apart.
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
        // Attribute 78 is listed as 4E, fg 14, bg 4, without blink.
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
