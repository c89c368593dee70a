// Reading the command line and carrying out its options.
#include "command_line.h"

#include <iostream>

#include "program_file.h"
#include "version.h"

namespace {

// A text from outside as it may safely reach a terminal: control bytes and
// bytes beyond ASCII as escapes, at most 40 characters.
std::string shown(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text.substr(0, 40)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine command;
    if (args.empty()) return command;
    const std::string& first = args[0];
    command.action = CommandLine::Wrong;
    if (first == "--help" || first == "--version") {
        if (args.size() > 1) {
            command.reason = "one option at a time";
        } else {
            command.action = first == "--help" ? CommandLine::Help : CommandLine::Version;
        }
    } else {
        command.reason = "unknown option '" + shown(first) + "'";
    }
    return command;
}

std::string usageText() {
    return "Usage: ksm\n"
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
           "  --help                show this text\n"
           "  --version             show the version\n";
}

int runCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err, ProgramLocator) {
    switch (command.action) {
        case CommandLine::Help:
            out << usageText();
            return 0;
        case CommandLine::Version:
            out << "ksm " << programVersion() << "\n";
            return 0;
        default:
            break;
    }
    err << "ksm: " << (command.reason.empty() ? "nothing to do" : command.reason) << "\n" << usageText();
    return 2;
}

int runOptions(int argc, char** argv) {
    int status = runCommandLine(parseCommandLine({argv + 1, argv + argc}), std::cout, std::cerr, locateProgramFile);
    // Help that could not be written was not given.
    if (!std::cout.flush()) {
        std::cerr << "ksm: cannot write to the standard output\n";
        return 1;
    }
    return status;
}
