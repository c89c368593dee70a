// Strings from the terminal's terminfo entry, kept apart because <term.h>
// defines a macro for every capability name.
#pragma once

#include <string>

// The capability `name` ("smkx", "Ss"), or empty when the terminal lacks it.
std::string terminfoString(const char* name);
