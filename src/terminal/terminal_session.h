// The program's hold on the real terminal: takes it (modes, presenter, keys,
// sound), hands out the console's backend and sound, handles the signals that
// resize, end, suspend or crash the program, and leaves the terminal as it
// was found.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "console.h"

class TerminalModes;
class TerminalPresenter;
class TerminalKeyboard;
class AlsaSound;
struct QueryAnswers;

// Thrown from a key wait when the user leaves before the program's screen
// could ever be seen (Q or Esc on the too-small message): the program ends
// at once with status 0, writing nothing.
struct LeftBeforeStart {};

class TerminalSession {
public:
    // The session, or null with the reason in `whyNot` (standard input or
    // output not a terminal, an unknown terminal type or one that cannot
    // address the cursor). One at a time. With `mouse`, the terminal reports
    // the mouse once the window has been large enough to show the screen.
    static std::unique_ptr<TerminalSession> open(std::string& whyNot, bool mouse = true);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    ConsoleBackend& backend();
    Sound& sound();
    // Restores the terminal: the cursor shown in its usual shape, the
    // alternate screen left, the saved modes back. Idempotent; also
    // run at exit and on every signal whose default action ends the program,
    // which it then ends by that signal.
    void close();

private:
    class Backend;
    TerminalSession();
    // Acts on signals noted since the last look; ending ones do not return.
    void handleSignals();
    [[noreturn]] void end(int signal);
    void suspend();
    // Gives the crash handler what undoes the modes and the picture now.
    void updateResetSequence();
    // Acts on the terminal's answers to the start-up queries.
    void takeAnswers(const QueryAnswers& answers);

    termios saved_{};
    std::unique_ptr<TerminalModes> modes_;
    std::unique_ptr<AlsaSound> sound_;
    std::unique_ptr<TerminalPresenter> presenter_;
    std::unique_ptr<TerminalKeyboard> keyboard_;
    std::unique_ptr<Backend> backend_;
    bool closed_ = false;
    bool mouseAwaited_ = false;  // to be turned on once the screen is seen
    bool progressiveKeys_ = false;
};
