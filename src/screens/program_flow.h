// The program's fixed sequences and top-level screens: start-up, the main
// menu and its restart, the settings menu, shutdown and the error trap.
#pragma once

#include <functional>
#include <string>

#include "program.h"
#include "program_file.h"

// Start-up, the main menu, shutdown; failures no screen handles reach the
// error trap. Ends by throwing ProgramExit. Given a class list, the program
// opens it on the class screen instead of showing its title, and Esc there
// goes to the main menu.
[[noreturn]] void runProgram(Program& program, ProgramLocator locate, const std::string& classFile = {});

// Without the title's wait for a key when `titled` is false.
void runStartup(Program& program, ProgramLocator locate, bool titled = true);
[[noreturn]] void runShutdown(Program& program);
// The failure's number on the screen, and on standard error with its reason.
[[noreturn]] void errorTrap(Program& program, const Failure& failure);

void runMainMenu(Program& program);
// Glitter fields A and B over the main menu's two halves of the screen.
void startMenuGlitter(Toolkit& tk);
void runSettingsMenu(Program& program);
