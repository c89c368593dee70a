// The terminal type looked up in terminfo before curses takes the terminal:
// a type that cannot address the cursor would show a blank screen while the
// keys went on working blind.
#include "terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

std::string whyTerminalTypeUnusable(const std::string& term) {
    int status = 0;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) return "the terminal type \"" + term + "\" is not known";
    char* address = tigetstr("cup");
    bool addressable = address != nullptr && address != reinterpret_cast<char*>(-1) && *address != '\0';
    del_curterm(cur_term);
    cur_term = nullptr;
    if (!addressable) return "the terminal type \"" + term + "\" cannot move the cursor, which a full screen needs";
    return {};
}
