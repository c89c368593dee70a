// Whether the terminal type can carry a full-screen program at all.
#pragma once

#include <string>

// Why the terminal type `term` cannot show the program's screen (unknown to
// terminfo, or without cursor addressing), or empty when it can.
std::string whyTerminalTypeUnusable(const std::string& term);
