// The PC keyboard's numbering: the scan codes of its keys, the characters a
// few keys type, and which key types each printable character on the US
// layout. The console, the terminal's key map and the test console share it.
#pragma once

#include <cstdint>
#include <string_view>

namespace Scan {
constexpr uint8_t Esc = 1, Backspace = 14, Tab = 15, Enter = 28, Space = 57;
constexpr uint8_t F1 = 59, F3 = 61, F10 = 68, ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
constexpr uint8_t F11 = 133, ShiftF11 = 135, CtrlF11 = 137, AltF11 = 139;
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Centre = 76, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr uint8_t Insert = 82, Delete = 83;
}  // namespace Scan

// The characters of the keys that type a control code.
namespace KeyChar {
constexpr uint8_t Backspace = 8, Tab = 9, CtrlL = 12, Enter = 13, Esc = 27, Del = 127;
}  // namespace KeyChar

// Is this key, as the console's pollKey gives it, Esc?
inline bool isEscKey(std::string_view polled) {
    return polled.size() == 1 && static_cast<uint8_t>(polled[0]) == KeyChar::Esc;
}

// The scan code of the key that types this printable ASCII character, with or
// without Shift; 0 for any other character.
uint8_t printableScanCode(char ch);
