// Reading the command line and carrying out its options.
#include "command_line.h"

#include <iostream>

#include "program_file.h"
#include "shown_text.h"
#include "table_transfer.h"
#include "version.h"

namespace {

// "--option FILE" or "--option=FILE", alone on the command line.
bool takesFile(const std::vector<std::string>& args, const std::string& option, CommandLine& command) {
    // Reads args[0] unchecked, so the caller must rule out an empty list first, as
    // parseCommandLine does. The result says only whether the option was recognised: a misused one
    // still returns true, with the fault left in command.reason.
    const std::string& first = args[0];
    // How many arguments the option uses up: one for "--option=FILE", two when the file name
    // stands apart. Anything beyond that count is refused below.
    std::size_t words = 1;
    if (first == option) {
        words = 2;
        if (args.size() > 1) command.file = args[1];
    } else if (first.starts_with(option + "=")) {
        command.file = first.substr(option.size() + 1);
    } else {
        return false;
    }
    // A missing name, an empty argument and a bare "--option=" all arrive here as an empty file
    // name. This is tested first, so an empty name followed by extra words is reported as the
    // missing name.
    if (command.file.empty()) {
        command.reason = option + " needs a file name";
    } else if (args.size() > words) {
        command.reason = "one option at a time";
    }
    return true;
}

// Finds the program file, then hands over to the export or import, whose return value becomes the
// exit status. A Failure while locating the file ends here as status 1, before either transfer has
// started.
int transferTables(const CommandLine& command, std::ostream& err, const ProgramLocator& locate) {
    std::string programPath;
    try {
        programPath = locate();
    } catch (const Failure& f) {
        err << "ksm: cannot find the program file: error " << f.code << "\n";
        return 1;
    }
    // Every action but ExportTables is taken as an import, so this must be called for the two
    // transfer actions alone.
    return command.action == CommandLine::ExportTables ? exportTables(programPath, command.file, err)
                                                       : importTables(programPath, command.file, err);
}

}  // namespace

// Turns the arguments into one command without carrying anything out. No arguments give a
// CommandLine just as it is constructed; a misuse gives Wrong with the reason filled in.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine command;
    if (args.empty()) return command;
    const std::string& first = args[0];
    // takesFile leaves the command untouched when it returns false, so the second option is tried
    // on a clean one.
    for (auto [option, action] : {std::pair{"--export-tables", CommandLine::ExportTables},
                                  std::pair{"--import-tables", CommandLine::ImportTables}}) {
        if (takesFile(args, option, command)) {
            // The reason alone decides here: if takesFile left one, the action is Wrong even
            // though the option was known.
            command.action = command.reason.empty() ? action : CommandLine::Wrong;
            return command;
        }
    }
    // Set ahead of the tests so that each fault below has only to give its reason; just a lone
    // --help or --version replaces it.
    command.action = CommandLine::Wrong;
    if (first == "--help" || first == "--version") {
        if (args.size() > 1) {
            command.reason = "one option at a time";
        } else {
            command.action = first == "--help" ? CommandLine::Help : CommandLine::Version;
        }
    } else {
        command.reason = "unknown option '" + shownText(first) + "'";
    }
    return command;
}

// Printed whole both for --help and after a misuse. The options are written out here by hand, so a
// change to those parseCommandLine accepts must be made in this text too.
std::string usageText() {
    return "Usage: ksm\n"
           "       ksm --export-tables FILE\n"
           "       ksm --import-tables FILE\n"
           "       ksm --help | --version\n"
           "\n"
           "Scores pupils of the Orvane Program, the school fitness programme, on its\n"
           "five events from point tables by gender and age, tells whether the total\n"
           "earns the year's certificate, and edits and prints the point tables, the\n"
           "programme's forms and its booklet. Without an option it runs full-screen\n"
           "on the terminal, which must be at least 80 columns by 25 rows.\n"
           "\n"
           "Keys: the arrow keys move through menus and tables, Enter chooses, Esc goes\n"
           "back. PgUp and PgDn turn the information pages and change the age in the\n"
           "table editor, where F3 saves the tables.\n"
           "\n"
           "Data: the four settings and the seven point tables live inside the program\n"
           "file itself. Settings are written back at \"Quit Program\", tables when they\n"
           "are saved. A program file you may not write still runs; its changes are\n"
           "not kept.\n"
           "\n"
           "Printing goes through CUPS: to the destination that LPDEST or PRINTER names,\n"
           "otherwise the lpoptions or server default; CUPS_SERVER names the scheduler.\n"
           "\n"
           "Options:\n"
           "  --export-tables FILE  write the seven point tables to FILE as CSV: a header\n"
           "                        row, then one row per table, gender and measurement\n"
           "                        with the points for the ages 5 to 17, Coll and Meet\n"
           "  --import-tables FILE  read the seven point tables from such a file into\n"
           "                        the program file; all or nothing\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

// Gives the exit status: 0 for help and version, the transfer's own result for the tables, 2 for a
// command that could not be understood. The locator is called for the two transfers alone, so help
// works even where the program file cannot be found.
int runCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err, ProgramLocator locate) {
    switch (command.action) {
        case CommandLine::Help:
            out << usageText();
            return 0;
        case CommandLine::Version:
            out << "ksm " << programVersion() << "\n";
            return 0;
        case CommandLine::ExportTables:
        case CommandLine::ImportTables:
            return transferTables(command, err, locate);
        default:
            break;
    }
    // Reached by Wrong and by any other action without a case above. The reason and the usage go
    // to the error stream, which keeps standard output empty for a caller that reads it.
    err << "ksm: " << (command.reason.empty() ? "nothing to do" : command.reason) << "\n" << usageText();
    return 2;
}

// The range starts at argv + 1 to leave out the program's name, so argc must be at least 1; at
// exactly 1 the list is empty.
int runOptions(int argc, char** argv) {
    int status = runCommandLine(parseCommandLine({argv + 1, argv + argc}), std::cout, std::cerr, locateProgramFile);
    // Help that could not be written was not given.
    if (!std::cout.flush()) {
        std::cerr << "ksm: cannot write to the standard output\n";
        // Takes the place of whatever status the command gave, even a 0, because buffered output
        // may fail only at the flush.
        return 1;
    }
    return status;
}
