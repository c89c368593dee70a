// The print menus: the PRINT MENU, the forms menu with its copies prompt,
// the booklet and the tables menu, and the booklet run that chains them.
// Each menu choice is one print run on one channel; the booklet run passes
// its channel from routine to routine.
#pragma once

#include "printer_channel.h"
#include "program.h"

// The tables menu has no title of its own: it shows the PRINT MENU's, which
// opened it.
constexpr std::string_view kPrintMenuTitle = "PRINT MENU";

void runPrintMenu(Program& program);
void runFormsRoutine(Program& program, PrinterChannel& printer);
void printBookletRoutine(Program& program, PrinterChannel& printer);
void runTablesRoutine(Program& program, PrinterChannel& printer);
