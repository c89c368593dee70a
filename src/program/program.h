// The program-wide state every screen is passed: the records, and above
// them the console, the toolkit and what lives for the whole run.
#pragma once

#include <string>

#include "ksm.h"
#include "ksmtools.h"

// Thrown to abandon every running screen and start the main menu afresh.
struct MainMenuRestart {};

// Thrown to end the program with this exit status; the message goes to
// standard error once the terminal is restored.
struct ProgramExit {
    int status = 0;
    std::string message;
};

// Where printed bytes go (src/printing).
class PrinterPort;

// Made once by the entry and passed by reference; its toolkit's tick
// handlers point into it, so it is never copied.
struct Program : Records {
    explicit Program(Console& console) : console(console), tools(console) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Console& console;
    Toolkit tools;
    PrinterPort* printer = nullptr;  // none: every print run times out
    bool tablesChanged = false;
};

// A wait for another copy's save that passes its time in the console's wait,
// a tick at a time, so that the screen stays alive.
inline LockPause consoleLockPause(Console& console) {
    return {[&console] { console.waitTicks(1); },
            std::chrono::milliseconds(static_cast<long>(1000 / kTicksPerSecond + 0.5))};
}
