// Terminal input as PC keystrokes: a character as read, or the curses key
// code a terminfo key capability stands for, mapped to (character, scan code).
#pragma once

#include <optional>

#include "console.h"

// `isKeyCode` is true for a key code (KEY_UP, KEY_F(1), ...), false for a
// character (a Unicode code point). Input with no PC meaning (mouse reports,
// characters outside code page 437) gives nothing.
std::optional<Key> mapTerminalKey(bool isKeyCode, int value);
