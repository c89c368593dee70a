// The class list from the shell: `ksm --score-class FILE` scores a class
// list with the program file's tables and writes it back with the points,
// the total and the award of every pupil, optionally printed on the Student
// Scoring Sheet; `ksm --class-template` writes an empty class list. Nothing
// about the pupils goes anywhere but the output the user names.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "class_sheet.h"
#include "csv_file.h"
#include "printer_port.h"
#include "program_file.h"

// What the class options ask for; the command line fills it in.
struct ClassOptions {
    bool classTemplate = false;  // --class-template rather than --score-class
    std::string input;           // the class list, "-" for the standard input
    std::string output = std::string(kStandardStream);
    std::string printTo, school;
    std::string sheet;  // of a spreadsheet file; empty for its first
    bool print = false;
    Season season = Season::None;
    std::optional<bool> modifiedTables;  // the setting for this run
    bool printing() const { return print || !printTo.empty(); }
};

// What is wrong with options that each make sense alone but not together;
// empty when nothing is.
std::string wrongClassOptions(const ClassOptions& options);

struct ClassCommandIo {
    std::istream& in;  // the class list for "-"
    std::ostream& out;
    std::ostream& err;
    ProgramLocator locate;
    PrinterPort& printer;  // for --print
};

// Carries the command out; the exit status: 0 every pupil scored, 1 a row
// refused, a printer problem or a file that could not be read or written,
// 2 a school name the printer cannot print or a file that is not a class
// list, 128 + the signal's number when SIGINT or SIGTERM stopped the print
// run.
int runClassCommand(const ClassOptions& options, ClassCommandIo io);

// Whether SIGINT or SIGTERM came while the class printed: the printer port's
// waits stop the run then, as Esc does on the screen.
bool classPrintStopped();

// The lines of the usage text on these options.
std::string classUsageText();
