// What the terminal type's description tells: whether it can carry a
// full-screen program at all, and the sequences its keys send.
#pragma once

#include <string>
#include <vector>

#include "key_sequences.h"

// Why the terminal type `term` cannot show the program's screen (unknown to
// terminfo, or without cursor addressing), or empty when it can.
std::string whyTerminalTypeUnusable(const std::string& term);

// The key sequences that terminfo gives the terminal type `term`, or, when it
// is empty, the terminal type loaded; each with its PC key.
std::vector<KeySequence> terminfoKeySequences(const std::string& term = {});
