// The terminal's keys in PC keyboard numbering: control characters, the US
// layout's printable keys, and the cursor, editing and function keys that
// terminfo names.
#include "key_map.h"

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

constexpr Key extended(uint8_t scan) { return Key{0, scan}; }

// The cursor and editing keys, shifted or not, and the keypad's corners and
// centre as the cursor block they stand for (upper left A1 is Home, lower
// right C3 is PgDn).
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", extended(Scan::Up)},
    {"kri", extended(Scan::Up)},  // Shift+Up
    {"kcud1", extended(Scan::Down)},
    {"kind", extended(Scan::Down)},  // Shift+Down
    {"kcub1", extended(Scan::Left)},
    {"kLFT", extended(Scan::Left)},
    {"kcuf1", extended(Scan::Right)},
    {"kRIT", extended(Scan::Right)},
    {"kpp", extended(Scan::PgUp)},
    {"kPRV", extended(Scan::PgUp)},
    {"knp", extended(Scan::PgDn)},
    {"kNXT", extended(Scan::PgDn)},
    {"khome", extended(Scan::Home)},
    {"kHOM", extended(Scan::Home)},
    {"kend", extended(Scan::End)},
    {"kEND", extended(Scan::End)},
    {"kich1", extended(Scan::Insert)},
    {"kIC", extended(Scan::Insert)},
    {"kdch1", extended(Scan::Delete)},
    {"kDC", extended(Scan::Delete)},
    {"kcbt", extended(Scan::Tab)},  // Shift+Tab
    {"kbs", Key{KeyChar::Backspace, Scan::Backspace}},
    {"kent", Key{KeyChar::Enter, Scan::Enter}},  // the keypad's Enter
    {"ka1", extended(Scan::Home)},
    {"ka3", extended(Scan::PgUp)},
    {"kb2", extended(Scan::Centre)},
    {"kbeg", extended(Scan::Centre)},
    {"kc1", extended(Scan::End)},
    {"kc3", extended(Scan::PgDn)},
    // F1 to F12 only: terminals number the modified ones beyond F12 each
    // their own way (Shift+F1 on one, Shift+F3 on the next); the key decoder
    // reads those from their sequences instead.
    {"kf1", extended(Scan::F1)},
    {"kf2", extended(Scan::F1 + 1)},
    {"kf3", extended(Scan::F1 + 2)},
    {"kf4", extended(Scan::F1 + 3)},
    {"kf5", extended(Scan::F1 + 4)},
    {"kf6", extended(Scan::F1 + 5)},
    {"kf7", extended(Scan::F1 + 6)},
    {"kf8", extended(Scan::F1 + 7)},
    {"kf9", extended(Scan::F1 + 8)},
    {"kf10", extended(Scan::F1 + 9)},
    {"kf11", extended(Scan::F11)},
    {"kf12", extended(Scan::F11 + 1)},
};

}  // namespace

std::optional<Key> keyOfCharacter(int codePoint) { return character(codePoint); }

std::span<const KeyCapability> keyCapabilities() { return kKeyCapabilities; }

std::optional<Key> keyOfCapability(std::string_view name) {
    for (const KeyCapability& c : kKeyCapabilities)
        if (name == c.name) return c.key;
    return std::nullopt;
}
