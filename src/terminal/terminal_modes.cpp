// Taking the terminal and giving it back: the line discipline's modes by
// termios, the screen's by terminfo's strings, the keyboard protocol by its
// own push and pop.
#include "terminal_modes.h"

#include <unistd.h>

#include "terminal_output.h"
#include "terminfo.h"
#include "window_size.h"

namespace {

// The progressive keyboard protocol: "disambiguate escape codes" pushed on
// the alternate screen's own stack of modes, and popped again.
constexpr const char* kPushKeys = "\033[>1u";
constexpr const char* kPopKeys = "\033[<u";

void setModes(const termios& modes) { tcsetattr(STDIN_FILENO, TCSADRAIN, &modes); }

// The alternate screen in a known state whatever a program before left on
// (a scroll region, insert mode, the pen), automatic margins as the
// terminal starts (the screen writer turns them off where it can), eight-bit
// input, cleared; the keypad numeric.
std::string enterSequence() {
    std::string s = terminfoString("smcup");
    s += expandCapability(terminfoString("csr"), 0, currentWindowSize().rows - 1);
    s += terminfoString("sgr0") + terminfoString("rmir");
    if (!terminfoString("rmam").empty()) s += terminfoString("smam");
    return s + terminfoString("smm") + terminfoString("clear") + terminfoString("rmkx");
}

}  // namespace

termios programModes(const termios& found) {
    termios modes = found;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// The carriage return after the main screen comes back puts the cursor
// where the terminal's count of columns for tab stops agrees with it.
TerminalModes::TerminalModes(const termios& found)
    : found_(found), leave_(terminfoString("rmcup") + "\r" + terminfoString("rmkx")) {}

void TerminalModes::enter() {
    setModes(programModes(found_));
    writeToTerminal(enterSequence());
    if (progressiveKeys_) pushKeys();
}

void TerminalModes::reassert() {
    setModes(programModes(found_));
    writeToTerminal(terminfoString("rmkx"));
    // Onto the alternate screen's stack again, unless nothing popped it.
    if (progressiveKeys_ && !keysPushed_) pushKeys();
}

void TerminalModes::leave() {
    std::string out = keysPushed_ ? kPopKeys : "";
    keysPushed_ = false;
    writeToTerminal(out + leave_);
    setModes(found_);
}

void TerminalModes::useProgressiveKeys() {
    progressiveKeys_ = true;
    pushKeys();
}

void TerminalModes::pushKeys() {
    writeToTerminal(kPushKeys);
    keysPushed_ = true;
}

std::string TerminalModes::resetSequence() const { return (progressiveKeys_ ? kPopKeys : "") + leave_; }
