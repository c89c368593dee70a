// Terminal input as PC keystrokes: a character as read, or the key a
// terminfo key capability stands for, mapped to (character, scan code).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console.h"

// A character as read (a Unicode code point). Characters with no PC meaning
// (outside code page 437) give nothing.
std::optional<Key> keyOfCharacter(int codePoint);

// A terminfo key capability ("kcuu1", "kf3") with the PC key it stands for.
struct KeyCapability {
    const char* name;
    Key key;
};
// Every key capability that stands for a PC key.
std::span<const KeyCapability> keyCapabilities();
// The PC key of the key capability `name`, or nothing (a mouse report,
// F13 and beyond).
std::optional<Key> keyOfCapability(std::string_view name);
