// Terminal input as PC keystrokes: what the curses wide-character reader
// delivers (a character or a key code) mapped to (character, scan code).
#pragma once

#include <optional>

#include "console.h"

// `isKeyCode` is true when the reader reported a key code (KEY_UP, KEY_F(1),
// ...), false for a character (a Unicode code point). Input with no PC
// meaning (mouse reports, characters outside code page 437) gives nothing.
std::optional<Key> mapTerminalKey(bool isKeyCode, int value);
