// Carrying out the command line's options, and the usage text.
#include "command_line.h"

#include <chrono>
#include <iostream>
#include <new>
#include <thread>

#include "cups_library.h"
#include "program_file.h"
#include "score_class_command.h"
#include "table_transfer.h"
#include "version.h"

namespace {

// Carries out what a parsed command line asks for when the full-screen program is not wanted, and
// holds the usage text. runOptions binds the standard streams, the program file locator and a CUPS
// port into a CommandIo; runCommandLine then chooses by action, sending the table actions to
// transferTables and the class actions to runClassCommand. The exit status travels back the same
// way, and runOptions replaces it with 1 when memory runs out or the standard output cannot be
// flushed. mouseWanted stands apart from that path: main asks it before it opens the terminal.
int transferTables(const CommandLine& command, const CommandIo& io) {
    const std::optional<std::string> programPath = locateForCommand(io.locate, io.err);
    // The locator's failure has been told on `err` by now, so only the status is left to give.
    if (!programPath) return 1;
    // Whatever is not ExportTables is imported, which holds because runCommandLine sends only the
    // two table actions here. Another action added to that case would overwrite tables unless it
    // is told apart here.
    return command.action == CommandLine::ExportTables ? exportTables(*programPath, command.file, io.out, io.err)
                                                       : importTables(*programPath, command.file, io.in, io.err);
}

}  // namespace

// The option wins over the environment: with --no-mouse even KSM_MOUSE=1 leaves the mouse alone.
bool mouseWanted(const CommandLine& command, const char* ksmMouse) {
    if (!command.mouse) return false;
    // A string_view must not be made from a null pointer, so an unset variable becomes the empty
    // text. That matches none of the three words below, and the mouse is taken. The words are
    // compared exactly: "OFF" takes the mouse too.
    const std::string_view setting = ksmMouse == nullptr ? "" : ksmMouse;
    return setting != "0" && setting != "off" && setting != "no";
}

// The class options' lines come from classUsageText() and are spliced in before --help and
// --version. A test holds every line of the joined text to 79 characters, those lines included.
// Count the characters printed, not those in the source: \" is two here and one on the screen.
std::string usageText() {
    return "Usage: ksm [--no-mouse]\n"
           "       ksm --export-tables FILE\n"
           "       ksm --import-tables FILE\n"
           "       ksm --score-class FILE [-o FILE] [--modified-tables on|off]\n"
           "           [--print | --print-to FILE] [--school NAME]\n"
           "           [--season fall|winter|final] [--sheet NAME]\n"
           "       ksm --class-template [-o FILE]\n"
           "       ksm --help | -h | --version | -V\n"
           "\n"
           "Scores pupils of the Orvane Program, the school fitness programme, on its\n"
           "five events from point tables by gender and age, tells whether the total\n"
           "earns the year's certificate, and edits and prints the point tables, the\n"
           "programme's forms and its booklet. Without an option it runs full-screen\n"
           "on the terminal, which must be at least 80 columns by 25 rows.\n"
           "\n"
           "Keys: the arrow keys move through menus and tables, Enter chooses, Esc goes\n"
           "back. PgUp and PgDn turn the information pages (so do Space and the arrows;\n"
           "Home and End go to the first and last, q leaves them) and change the age\n"
           "in the table editor, where F3 saves the tables. Ctrl-L draws the screen\n"
           "again, over whatever another program wrote on it.\n"
           "\n"
           "Mouse: a click on a menu item chooses it, a click on a key legend such as\n"
           "<Esc>=Main Menu or <R>=Retry presses that key, and the wheel moves through\n"
           "menus and turns the information pages; clicks anywhere else do nothing.\n"
           "While the program takes the mouse, Shift with the mouse selects text in\n"
           "most terminals. --no-mouse, or KSM_MOUSE=0 in the environment, leaves the\n"
           "mouse to the terminal.\n"
           "\n"
           "Data: the four settings and the seven point tables live inside the program\n"
           "file itself. Settings are written back at \"Quit Program\", tables when they\n"
           "are saved. Where the program file is not yours and you may not replace it\n"
           "(a system install), yours live in $XDG_DATA_HOME/ksm/records\n"
           "(~/.local/share/ksm/records), made at your first change, and the cells\n"
           "changed since in the program file and not by you reach you at each start.\n"
           "--import-tables and --export-tables work on the same records.\n"
           "\n"
           "Printing goes through CUPS: to the destination that LPDEST or PRINTER names,\n"
           "otherwise the lpoptions or server default; CUPS_SERVER names the scheduler.\n"
           "\n"
           "Options, in any order; a long one may be shortened to any beginning that\n"
           "names it alone, and takes its value after it or after '='; -- ends them:\n"
           "  --no-mouse            run on the terminal without taking the mouse\n"
           "  --export-tables FILE  write the seven point tables to FILE as CSV: a header\n"
           "                        row, then one row per table, gender and measurement\n"
           "                        with the points for the ages 5 to 17, Coll and Meet\n"
           "  --import-tables FILE  read the seven point tables from such a file into\n"
           "                        your records; all or nothing\n"
           "                        (FILE - is the standard output or input)\n" +
           classUsageText() +
           "  -h, --help            show this text\n"
           "  -V, --version         show the version\n";
}

// `io` is a copy, but its streams and printer are references, so output reaches the caller's own
// objects. Nothing is flushed here; runOptions does that once the status is known.
int runCommandLine(const CommandLine& command, CommandIo io) {
    switch (command.action) {
        case CommandLine::Help:
            io.out << usageText();
            return 0;
        case CommandLine::Version:
            io.out << "ksm " << programVersion() << "\n";
            return 0;
        case CommandLine::ExportTables:
        case CommandLine::ImportTables:
            return transferTables(command, io);
        case CommandLine::ScoreClass:
        case CommandLine::ClassTemplate:
            // The action itself is not passed on: a template is told from a scoring run by
            // classOptions.classTemplate, which the parser sets. The braces fill the class
            // command's structure by position, so their order matters.
            return runClassCommand(command.classOptions, {io.in, io.out, io.err, io.locate, io.printer});
        default:
            break;
    }
    // Wrong arrives with its reason, RunProgram with none. So '-v' gives "ksm: unknown option
    // '-v'", and a bare command line passed in here gives "ksm: nothing to do".
    io.err << "ksm: " << (command.reason.empty() ? "nothing to do" : command.reason) << "\n"
           << "Try 'ksm --help'.\n";
    return 2;
}

int runOptions(const CommandLine& command) {
    int status = 0;
    try {
        // No screen to keep alive while the scheduler answers a class's
        // print run: a short sleep, and a stop signal stops the run.
        CupsPort printer([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return classPrintStopped();
        });
        // CommandIo keeps only a reference to `printer`, which therefore has to outlive this call.
        status = runCommandLine(command, {std::cin, std::cout, std::cerr, locateProgramFile, printer});
    } catch (const std::bad_alloc&) {
        // A file far larger than any class or table file; whatever was to be
        // written is written through a copy that is not renamed into place.
        std::cerr << "ksm: not enough memory for a file this large; nothing was written\n";
        return 1;
    }
    // Help or tables that could not be written were not given.
    if (!std::cout.flush()) {
        std::cerr << "ksm: cannot write to the standard output\n";
        // Output may sit in the buffer until the flush, so a full disk can show itself only now.
        // `ksm --help` onto one has status 0 up to this point and still exits 1.
        return 1;
    }
    return status;
}
