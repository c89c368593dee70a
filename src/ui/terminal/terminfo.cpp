// Terminfo lookups for the presenter.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

std::string terminfoString(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}
