// The terminal type looked up in terminfo before curses takes the terminal:
// a type that cannot address the cursor would show a blank screen while the
// keys went on working blind.
#include "terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "key_map.h"
#include "terminfo.h"

namespace {

// Terminfo's key capabilities, with the curses key each one stands for.
struct KeyCapability {
    const char* name;
    int code;
};
const KeyCapability kKeyCapabilities[] = {
    {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN},  {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT}, {"khome", KEY_HOME},
    {"kend", KEY_END},   {"kpp", KEY_PPAGE},   {"knp", KEY_NPAGE},  {"kich1", KEY_IC},    {"kdch1", KEY_DC},
    {"kcbt", KEY_BTAB},  {"kent", KEY_ENTER},  {"ka1", KEY_A1},     {"ka3", KEY_A3},      {"kb2", KEY_B2},
    {"kc1", KEY_C1},     {"kc3", KEY_C3},      {"kbeg", KEY_BEG},   {"kri", KEY_SR},      {"kind", KEY_SF},
    {"kLFT", KEY_SLEFT}, {"kRIT", KEY_SRIGHT}, {"kHOM", KEY_SHOME}, {"kEND", KEY_SEND},   {"kPRV", KEY_SPREVIOUS},
    {"kNXT", KEY_SNEXT}, {"kIC", KEY_SIC},     {"kDC", KEY_SDC},
};
// F1-F12 only: the numbering beyond them means Shift+F1 on one terminal and
// Shift+F3 on the next, which the common sequences settle instead.
constexpr int kFunctionKeys = 12;

// The capabilities of the terminal description in effect.
std::vector<KeySequence> sequencesOfCurrentTerminal() {
    std::vector<KeySequence> sequences;
    auto add = [&](const char* name, int code) {
        const std::string s = terminfoString(name);
        // Sequences that start otherwise (Backspace's ^H or DEL) are keys
        // of their own already.
        if (s.empty() || s[0] != '\033') return;
        if (std::optional<Key> key = mapTerminalKey(true, code)) sequences.push_back({{s.begin(), s.end()}, *key});
    };
    for (const KeyCapability& c : kKeyCapabilities) add(c.name, c.code);
    for (int n = 1; n <= kFunctionKeys; ++n) add(("kf" + std::to_string(n)).c_str(), KEY_F(n));
    return sequences;
}

}  // namespace

std::string whyTerminalTypeUnusable(const std::string& term) {
    int status = 0;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) return "the terminal type \"" + term + "\" is not known";
    bool addressable = !terminfoString("cup").empty();
    del_curterm(cur_term);
    set_curterm(nullptr);
    if (!addressable) return "the terminal type \"" + term + "\" cannot move the cursor, which a full screen needs";
    return {};
}

std::vector<KeySequence> terminfoKeySequences(const std::string& term) {
    if (term.empty()) return sequencesOfCurrentTerminal();
    TERMINAL* current = cur_term;
    int status = 0;
    std::vector<KeySequence> sequences;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) == OK) {
        sequences = sequencesOfCurrentTerminal();
        del_curterm(cur_term);
    }
    set_curterm(current);
    return sequences;
}
