// Signals while the terminal is ours. Ending (SIGTERM, SIGHUP, SIGINT) and
// suspending (SIGTSTP, SIGCONT) are noted and handed to the main flow, which
// restores the terminal properly; crash signals restore it on the spot with
// async-signal-safe calls only, then die by the default action.
#pragma once

#include <string>
#include <termios.h>

namespace terminal_signals {

// What `takePending` reports.
constexpr unsigned kEnd = 1, kSuspend = 2, kContinue = 4;

// Installs the handlers. `resetSequence` is written to standard output and
// `saved` restored on standard input when a crash signal arrives, or when
// the main flow has not ended within a few seconds of an ending signal.
void install(const std::string& resetSequence, const termios& saved);
// Updates the crash-time reset text (the terminal's modes may change).
void setResetSequence(const std::string& resetSequence);
// The default actions again, and the watchdog of an ending signal stopped.
void uninstall();

// Readable while a noted signal waits to be taken.
int wakeFd();
// The noted signals (kEnd, kSuspend, kContinue) since the last call; for an
// ending signal `endSignal` tells which one.
unsigned takePending(int& endSignal);

// Stops the process until SIGCONT: the stop signal's default action, with
// the handler put back afterwards.
void stopHere();

}  // namespace terminal_signals
