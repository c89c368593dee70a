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
// The mouse: reports of presses, releases and the wheel (1000) in the SGR
// form (1006), which names any cell and tells a release from a press.
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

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
    // The screen writer moves down a row by a line feed: it must do no more.
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | ONLRET);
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
    writeToTerminal(enterSequence() + (mouse_ ? kMouseOn : ""));
    if (progressiveKeys_) pushKeys();
}

void TerminalModes::reassert() {
    setModes(programModes(found_));
    writeToTerminal(terminfoString("rmkx") + (mouse_ ? kMouseOn : ""));
    // Onto the alternate screen's stack again, unless nothing popped it.
    if (progressiveKeys_ && !keysPushed_) pushKeys();
}

void TerminalModes::leave() {
    std::string out = mouse_ ? kMouseOff : "";
    out += keysPushed_ ? kPopKeys : "";
    keysPushed_ = false;
    writeToTerminal(out + leave_);
    setModes(found_);
}

void TerminalModes::useProgressiveKeys() {
    progressiveKeys_ = true;
    pushKeys();
}

void TerminalModes::useMouse() {
    mouse_ = true;
    writeToTerminal(kMouseOn);
}

void TerminalModes::pushKeys() {
    writeToTerminal(kPushKeys);
    keysPushed_ = true;
}

std::string TerminalModes::resetSequence() const {
    return std::string(mouse_ ? kMouseOff : "") + (progressiveKeys_ ? kPopKeys : "") + leave_;
}
