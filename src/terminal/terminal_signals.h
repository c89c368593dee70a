// Signals while the terminal is ours. Every signal whose default action
// would end the process is noted and handed to the main flow, which restores
// the terminal properly and then ends the process by that same signal;
// suspending (SIGTSTP, SIGCONT) and a resize (SIGWINCH) are handed over the
// same way; crash signals restore the terminal on the spot with
// async-signal-safe calls only, then die by the default action. SIGPIPE and
// SIGXFSZ are ignored, so that a write fails with an error instead of
// killing the program.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace terminal_signals {

// What `takePending` reports.
constexpr unsigned kEnd = 1, kSuspend = 2, kContinue = 4, kResize = 8;

// Installs the handlers; false (with errno set) when one could not be.
// The reset text (see below) is written to standard output and `saved`
// restored on standard input when a crash signal arrives, or when the main
// flow has not ended within a few seconds of an ending signal.
bool install(const termios& saved);
// Sets the crash-time reset text, empty until set; it is known only once
// the terminal type is loaded, after the handlers must already be in place.
void setResetSequence(const std::string& resetSequence);
// The default actions again (SIGPIPE and SIGXFSZ stay ignored), and the
// watchdog of an ending signal stopped.
void uninstall();

// Readable while a noted signal waits to be taken.
int wakeFd();
// The noted signals (kEnd, kSuspend, kContinue, kResize) since the last
// call; for an ending signal `endSignal` tells which one.
unsigned takePending(int& endSignal);

// Stops the process until SIGCONT: the stop signal's default action, with
// the handler put back afterwards.
void stopHere();

// Ends the process by `signal`'s default action (after the terminal has been
// restored); exits with 128 + signal should the signal not end it.
[[noreturn]] void endBy(int signal);

// Blocks the asynchronous signals in the calling thread while it lives, so
// that the threads started meanwhile, which inherit the mask, leave them to
// the main flow.
class AsynchronousSignalsBlocked {
public:
    AsynchronousSignalsBlocked();
    ~AsynchronousSignalsBlocked();
    AsynchronousSignalsBlocked(const AsynchronousSignalsBlocked&) = delete;
    AsynchronousSignalsBlocked& operator=(const AsynchronousSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

}  // namespace terminal_signals
