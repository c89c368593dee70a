// The program entry: an option is carried out without the terminal; without
// one, start-up, the main menu and shutdown on the real terminal, which is
// left as it was found however the program ends.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "command_line.h"
#include "cups_library.h"
#include "printer_channel.h"
#include "program_file.h"
#include "program_flow.h"
#include "terminal_session.h"

int main(int argc, char** argv) {
    const CommandLine command = parseCommandLine({argv + 1, argv + argc});
    if (command.action != CommandLine::RunProgram) return runOptions(command);
    std::string whyNot;
    std::unique_ptr<TerminalSession> terminal =
        TerminalSession::open(whyNot, mouseWanted(command, std::getenv("KSM_MOUSE")));
    if (!terminal) {
        std::fprintf(stderr, "ksm: %s\n", whyNot.c_str());
        return 1;
    }
    Console console(terminal->backend(), terminal->sound());
    Program program(console);
    CupsPort printer([&program] {
        program.console.waitTicks(1);
        return cancelRequested(program);
    });
    program.printer = &printer;
    ProgramExit end;
    try {
        runProgram(program, locateProgramFile, command.classFile);
    } catch (const ProgramExit& e) {
        end = e;
    } catch (const LeftBeforeStart&) {
        end = ProgramExit{0, ""};
    } catch (const std::exception& e) {
        terminal->close();
        std::fprintf(stderr, "ksm: internal error: %s\n", e.what());
        return 1;
    }
    terminal->close();
    if (!end.message.empty()) std::fputs(end.message.c_str(), stderr);
    // A job cancelled while the scheduler did not answer is not known to be.
    for (int id : printer.uncancelled()) std::fputs(uncancelledJobText(id).c_str(), stderr);
    return end.status;
}
