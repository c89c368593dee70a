// Keys from the terminal, waited for without spinning until a deadline, as
// PC keystrokes: the terminal's characters decoded here, escape sequences
// and all, so that no sequence acts as Esc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "key_sequences.h"
#include "terminal_input.h"

class TerminalPresenter;

class TerminalKeyboard {
public:
    // `wakeFd` becomes readable when a signal waits to be handled;
    // `handleSignals` handles it (a resize among them; an ending signal does
    // not return). `lost` is called when
    // the terminal has gone away, `quit` when Q or Esc is pressed on the
    // too-small message before anything else was seen.
    TerminalKeyboard(TerminalPresenter& presenter, int wakeFd, std::function<void()> handleSignals,
                     std::function<void()> lost, std::function<void()> quit);

    // A key as soon as one is typed, or nothing at `deadline` (monotonic
    // seconds); a deadline already past only looks.
    std::optional<Key> next(double deadline);
    // Whether characters of a key not yet whole wait to be decoded.
    bool keyBegun() const { return !pending_.empty(); }

    // The start-up queries have been sent: their answers are taken out of
    // the input as they come, each handed to `answered`, until the device
    // attributes, which come last, are in. Nothing waits for them.
    void expectAnswers(std::function<void(const QueryAnswers&)> answered);

private:
    // Takes what the terminal has sent so far, and the answers among it;
    // false once it has gone away.
    bool readAvailable();

    // The signal a key's character stands for in the terminal's modes, or 0.
    int signalOf(Key key) const;

    struct SignalCharacter {
        unsigned char character = 0;  // _POSIX_VDISABLE: none
        int signal = 0;
    };
    SignalCharacter signalCharacters_[3];
    TerminalPresenter& presenter_;
    TerminalInput input_;
    int wakeFd_;
    std::function<void()> handleSignals_;
    std::function<void()> lost_;
    std::function<void()> quit_;
    std::function<void(const QueryAnswers&)> answered_;  // while answers are awaited
    std::vector<KeySequence> described_;                 // the terminal description's keys
    std::u32string pending_;                             // characters not yet decoded
    double lastArrival_ = 0;                             // when the last of them came
    double lookedEmptyAt_ = -1;                          // when a look last found nothing
    double escDelay_;
};
