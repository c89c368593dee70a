// Keys from the curses terminal, waited for without spinning until a
// deadline, as PC keystrokes. Curses reads the characters; the escape
// sequences are decoded here, so that no sequence acts as Esc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "key_sequences.h"

class TerminalPresenter;

class TerminalKeyboard {
public:
    // `wakeFd` becomes readable when a signal waits to be handled;
    // `handleSignals` handles it (and may not return). `lost` is called when
    // the terminal has gone away, `quit` when Q or Esc is pressed on the
    // too-small message before anything else was seen.
    TerminalKeyboard(TerminalPresenter& presenter, int wakeFd, std::function<void()> handleSignals,
                     std::function<void()> lost, std::function<void()> quit);

    // A key as soon as one is typed, or nothing at `deadline` (monotonic
    // seconds); a deadline already past only looks.
    std::optional<Key> next(double deadline);
    // Whether characters of a key not yet whole wait to be decoded.
    bool keyBegun() const { return !pending_.empty(); }

private:
    // Takes what the terminal has sent so far, and the resizes it reported.
    void readAvailable();

    TerminalPresenter& presenter_;
    int wakeFd_;
    std::function<void()> handleSignals_;
    std::function<void()> lost_;
    std::function<void()> quit_;
    std::vector<KeySequence> described_;  // the terminal description's keys
    std::u32string pending_;              // characters not yet decoded
    double lastArrival_ = 0;              // when the last of them came
    double escDelay_;
};
