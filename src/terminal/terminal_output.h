// Bytes to the terminal, written whole.
#pragma once

#include <string_view>

// Writes all of `bytes` to standard output however the terminal takes them
// (interrupted, or a moment full); a terminal that has gone away takes
// nothing.
void writeToTerminal(std::string_view bytes);
