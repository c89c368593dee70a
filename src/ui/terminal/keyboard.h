// Keys from the curses terminal, waited for without spinning until a
// deadline, as PC keystrokes.
#pragma once

#include <functional>
#include <optional>

#include "console.h"

class TerminalPresenter;

class TerminalKeyboard {
public:
    // `wakeFd` becomes readable when a signal waits to be handled;
    // `handleSignals` handles it (and may not return). `lost` is called when
    // the terminal has gone away.
    TerminalKeyboard(TerminalPresenter& presenter, int wakeFd, std::function<void()> handleSignals,
                     std::function<void()> lost);

    // A key as soon as one is typed, or nothing at `deadline` (monotonic
    // seconds); a deadline already past only looks.
    std::optional<Key> next(double deadline);

private:
    TerminalPresenter& presenter_;
    int wakeFd_;
    std::function<void()> handleSignals_;
    std::function<void()> lost_;
};
