// The options the program takes from the shell: help, version, the export
// and import of the point tables and the class lists. With no option the
// program runs on the terminal as usual; every other option finishes
// without touching it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "program_flow.h"
#include "score_class_command.h"

struct CommandLine {
    enum Action { RunProgram, Help, Version, ExportTables, ImportTables, ScoreClass, ClassTemplate, Wrong };
    Action action = RunProgram;
    std::string file;       // ExportTables, ImportTables: the CSV file
    std::string classFile;  // RunProgram: the class list to open, if one is named
    ClassOptions classOptions;
    std::string reason;  // what is wrong, for Wrong
    bool mouse = true;   // RunProgram: the terminal reports the mouse (not with --no-mouse)
};

// Whether the program takes the mouse: not with --no-mouse, nor with
// KSM_MOUSE (`ksmMouse`, null when unset) set to 0, off or no.
bool mouseWanted(const CommandLine& command, const char* ksmMouse);

// The arguments after the program's name, read as getopt_long reads them:
// options in any order, long ones by any unique prefix and with their
// value after "=" or as the next argument, "--" ending the options.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text that --help prints.
std::string usageText();

// Where an option reads and writes: the process's standard streams, or a test's.
struct CommandIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    ProgramLocator locate;
    PrinterPort& printer;  // for --score-class --print
};

// Carries out an option other than RunProgram and gives the exit status: 0
// done, 1 failed (the message is on `err`), 2 a wrong command line (one line
// saying what is wrong, and where help is), or the class command's own.
int runCommandLine(const CommandLine& command, CommandIo io);

// The same on the process's standard streams and the CUPS port.
int runOptions(const CommandLine& command);
