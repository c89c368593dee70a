// The few options the program takes from the shell: help, version, and the
// export and import of the point tables. With no argument the program runs on
// the terminal as usual; every option here finishes without touching it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "program_flow.h"

struct CommandLine {
    enum Action { RunProgram, Help, Version, ExportTables, ImportTables, Wrong };
    Action action = RunProgram;
    std::string file;    // for the export and the import
    std::string reason;  // what is wrong, for Wrong
    bool mouse = true;   // RunProgram: the terminal reports the mouse (not with --no-mouse)
};

// Whether the program takes the mouse: not with --no-mouse, nor with
// KSM_MOUSE (`ksmMouse`, null when unset) set to 0, off or no.
bool mouseWanted(const CommandLine& command, const char* ksmMouse);

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text that --help prints.
std::string usageText();

// Where an option reads and writes: the process's standard streams, or a test's.
struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Carries out an option other than RunProgram and gives the exit status: 0
// done, 1 failed (the message is on `err`), 2 a wrong command line (one line
// saying what is wrong, and where help is).
int runCommandLine(const CommandLine& command, const Streams& streams, ProgramLocator locate);

// The same for the process's own arguments, on its standard output and error.
int runOptions(int argc, char** argv);
