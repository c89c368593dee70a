// Text from outside the program (a command line, a file) as it may safely be
// echoed in a message to a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Printable ASCII as it is; control bytes, bytes beyond ASCII and the
// backslash as \xNN escapes; cut after `limit` characters with "...".
std::string shownText(std::string_view text, std::size_t limit = 40);
