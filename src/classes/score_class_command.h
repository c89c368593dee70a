// The class list from the shell: `ksm --score-class FILE` scores a class
// list with the program file's tables and writes it back with the points,
// the total and the award of every pupil, optionally printed on the Student
// Scoring Sheet; `ksm --class-template` writes an empty class list. Nothing
// about the pupils goes anywhere but the output the user names.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "printer_port.h"
#include "program_file.h"

// Whether the arguments are a class-list command (its option comes first).
bool isClassCommand(const std::vector<std::string>& arguments);

struct ClassCommandIo {
    std::istream& in;  // the class list for "-"
    std::ostream& out;
    std::ostream& err;
    ProgramLocator locate;
    PrinterPort& printer;  // for --print
};

// Carries the command out; the exit status: 0 every pupil scored, 1 a row
// refused, a printer problem or a file that could not be read or written,
// 2 a wrong command line or a file that is not a class list, 128 + the
// signal's number when SIGINT or SIGTERM stopped the print run.
int runClassCommand(const std::vector<std::string>& arguments, ClassCommandIo io);

// Whether SIGINT or SIGTERM came while the class printed: the printer port's
// waits stop the run then, as Esc does on the screen.
bool classPrintStopped();

// The lines of the usage text on these options.
std::string classUsageText();
