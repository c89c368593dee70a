// The terminal's keys in PC keyboard numbering: control characters, the US
// layout's printable keys, and the cursor, editing and function keys.
#include "key_map.h"

#include <curses.h>

#include "cp437.h"

namespace {

// Ctrl with a letter gives codes 1-26 on the letter's key; the few other
// control codes come from the keys that make them on a PC.
std::optional<Key> controlKey(int c) {
    switch (c) {
        case KeyChar::Esc:
            return Key{KeyChar::Esc, Scan::Esc};
        case '\r':
        case '\n':
            return Key{KeyChar::Enter, Scan::Enter};  // Enter, with or without CR translation
        case KeyChar::Backspace:
        case KeyChar::Del:
            return Key{KeyChar::Backspace, Scan::Backspace};
        case KeyChar::Tab:
            return Key{KeyChar::Tab, Scan::Tab};
        case 0:
            return Key{0, 3};  // Ctrl+2 (Ctrl+@)
        case 28:
            return Key{28, 43};  // Ctrl+backslash
        case 29:
            return Key{29, 27};  // Ctrl+]
        case 30:
            return Key{30, 7};  // Ctrl+6
        case 31:
            return Key{31, 12};  // Ctrl+-
        default:
            break;
    }
    if (c >= 1 && c <= 26) return Key{static_cast<uint8_t>(c), printableScanCode(static_cast<char>('a' + c - 1))};
    return std::nullopt;
}

std::optional<Key> character(int c) {
    if (c < 0x20 || c == KeyChar::Del) return controlKey(c);
    if (c < 0x7F) return Key{static_cast<uint8_t>(c), printableScanCode(static_cast<char>(c))};
    // Other characters as their code page 437 byte, on no particular key.
    if (auto byte = cp437::fromUnicode(static_cast<char32_t>(c)); byte && *byte >= 0x80) return Key{*byte, 0};
    return std::nullopt;
}

Key extended(uint8_t scan) { return Key{0, scan}; }

// F1 to F12. Terminals number the modified ones beyond F12 each their own
// way; the key decoder reads those from their sequences instead.
std::optional<Key> functionKey(int n) {
    if (n >= 1 && n <= 10) return extended(static_cast<uint8_t>(Scan::F1 + n - 1));
    if (n == 11 || n == 12) return extended(static_cast<uint8_t>(Scan::F11 + n - 11));
    return std::nullopt;
}

std::optional<Key> keyCode(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(63)) return functionKey(code - KEY_F0);
    switch (code) {
        case KEY_UP:
        case KEY_SR:
            return extended(Scan::Up);
        case KEY_DOWN:
        case KEY_SF:
            return extended(Scan::Down);
        case KEY_LEFT:
        case KEY_SLEFT:
            return extended(Scan::Left);
        case KEY_RIGHT:
        case KEY_SRIGHT:
            return extended(Scan::Right);
        case KEY_PPAGE:
        case KEY_SPREVIOUS:
            return extended(Scan::PgUp);
        case KEY_NPAGE:
        case KEY_SNEXT:
            return extended(Scan::PgDn);
        case KEY_HOME:
        case KEY_SHOME:
            return extended(Scan::Home);
        case KEY_END:
        case KEY_SEND:
            return extended(Scan::End);
        case KEY_IC:
        case KEY_SIC:
            return extended(Scan::Insert);
        case KEY_DC:
        case KEY_SDC:
            return extended(Scan::Delete);
        case KEY_BTAB:
            return extended(Scan::Tab);  // Shift+Tab
        case KEY_BACKSPACE:
            return Key{KeyChar::Backspace, Scan::Backspace};
        case KEY_ENTER:
            return Key{KeyChar::Enter, Scan::Enter};  // the keypad's Enter
        // The keypad's corners and centre as the cursor block they stand for
        // (upper left A1 is Home, lower right C3 is PgDn).
        case KEY_A1:
            return extended(Scan::Home);
        case KEY_A3:
            return extended(Scan::PgUp);
        case KEY_B2:
        case KEY_BEG:
            return extended(Scan::Centre);
        case KEY_C1:
            return extended(Scan::End);
        case KEY_C3:
            return extended(Scan::PgDn);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<Key> mapTerminalKey(bool isKeyCode, int value) { return isKeyCode ? keyCode(value) : character(value); }
