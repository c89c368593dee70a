// The terminal type looked up in terminfo before the terminal is taken:
// a type that cannot address the cursor would show a blank screen while the
// keys went on working blind.
#include "terminal_type.h"

#include <string>

#include "key_map.h"
#include "terminfo.h"

namespace {

// The key capabilities of the terminal description in effect.
std::vector<KeySequence> sequencesOfCurrentTerminal() {
    std::vector<KeySequence> sequences;
    for (const KeyCapability& c : keyCapabilities()) {
        const std::string s = terminfoString(c.name);
        // Sequences that start otherwise (Backspace's ^H or DEL) are keys
        // of their own already.
        if (!s.empty() && s[0] == '\033') sequences.push_back({{s.begin(), s.end()}, c.key});
    }
    return sequences;
}

}  // namespace

std::string whyTerminalTypeUnusable(const std::string& term) {
    bool addressable = false;
    if (!withTerminalType(term, [&] { addressable = !terminfoString("cup").empty(); }))
        return "the terminal type \"" + term + "\" is not known";
    if (!addressable) return "the terminal type \"" + term + "\" cannot move the cursor, which a full screen needs";
    return {};
}

std::vector<KeySequence> terminfoKeySequences(const std::string& term) {
    if (term.empty()) return sequencesOfCurrentTerminal();
    std::vector<KeySequence> sequences;
    withTerminalType(term, [&] { sequences = sequencesOfCurrentTerminal(); });
    return sequences;
}
