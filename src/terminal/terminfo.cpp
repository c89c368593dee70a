// The terminal type's terminfo description, loaded for the run or for a
// look, and the capabilities the presenter and the screen writer read in it.
#include "terminfo.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Queries here go to the terminfo library's one current terminal, the global cur_term. So a
// description has to be loaded first, by loadTerminalType for longer use or by withTerminalType
// for the length of a callback. Strings lose their padding on the way out, and a missing
// capability comes back as an empty string. expandCapability then fills in the parameters of such
// a template.
constexpr int kFound = 0;  // what setupterm returns for a known type (OK)

}  // namespace

// With "ab$<5>c", `i` jumps from the '$' to the '>' and the loop's own step passes it, which
// leaves "abc". A "$<" that is never closed stays as text.
std::string withoutPadding(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            std::size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string terminfoString(const char* name) {
    char* s = tigetstr(name);
    // tigetstr returns null for a capability the terminal lacks and -1 for a name that is no
    // string capability; neither may be read as text.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return withoutPadding(s);
}

int terminfoNumber(const char* name) { return std::max(tigetnum(name), 0); }

bool loadTerminalType(const std::string& term) {
    int status = 0;
    // Because a status pointer is passed, setupterm reports an unknown type by its result instead
    // of printing a message and exiting.
    return setupterm(term.c_str(), STDOUT_FILENO, &status) == kFound;
}

void unloadTerminalType() {
    if (cur_term == nullptr) return;
    del_curterm(cur_term);
    set_curterm(nullptr);
}

namespace {

TerminalCapabilities capabilitiesOfCurrentTerminal() {
    TerminalCapabilities caps;
    caps.cursorAddress = terminfoString("cup");
    caps.columnAddress = terminfoString("hpa");
    caps.rowAddress = terminfoString("vpa");
    caps.right = terminfoString("cuf");
    caps.left = terminfoString("cub");
    caps.up = terminfoString("cuu");
    caps.down = terminfoString("cud");
    caps.right1 = terminfoString("cuf1");
    caps.left1 = terminfoString("cub1");
    caps.up1 = terminfoString("cuu1");
    caps.down1 = terminfoString("cud1");
    caps.carriageReturn = terminfoString("cr");
    caps.foreground = terminfoString("setaf");
    caps.background = terminfoString("setab");
    caps.resetAttributes = terminfoString("sgr0");
    caps.bold = terminfoString("bold");
    caps.reverse = terminfoString("rev");
    caps.hideCursor = terminfoString("civis");
    caps.showCursor = terminfoString("cnorm");
    caps.tallCursor = terminfoString("cvvis");
    caps.noAutoMargins = terminfoString("rmam");
    caps.autoMarginsOn = terminfoString("smam");
    caps.defaultColours = terminfoString("op");
    caps.autoMargins = tigetflag("am") > 0;
    caps.eatsNewline = tigetflag("xenl") > 0;
    // Colours need both templates; without either one the count is 0, whatever number the entry
    // gives.
    caps.colours = caps.foreground.empty() || caps.background.empty() ? 0 : tigetnum("colors");
    return caps;
}

}  // namespace

bool withTerminalType(const std::string& term, const std::function<void()>& read) {
    // Remembered before setupterm makes the new description the current one.
    TERMINAL* current = cur_term;
    int status = 0;
    bool known = setupterm(term.c_str(), STDOUT_FILENO, &status) == kFound;
    if (known) {
        read();
        // Frees whatever is current now, so `read` must leave cur_term alone and copy anything it
        // wants to keep.
        del_curterm(cur_term);
    }
    set_curterm(current);
    return known;
}

TerminalCapabilities terminalCapabilities(const std::string& term) {
    if (term.empty()) return capabilitiesOfCurrentTerminal();
    TerminalCapabilities caps;
    withTerminalType(term, [&] { caps = capabilitiesOfCurrentTerminal(); });
    return caps;
}

std::string expandCapability(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* s = tiparm(capability.c_str(), first, second);
    // tiparm's result lies in a buffer that its next call reuses, hence the copy.
    return s == nullptr ? std::string() : std::string(s);
}
