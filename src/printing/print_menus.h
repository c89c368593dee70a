// The print menus: the PRINT MENU, the forms menu with its copies prompt,
// the booklet and the tables menu, and the booklet run that chains them.
// Each menu choice is one print run on one channel; the booklet run passes
// its channel from routine to routine.
#pragma once

#include "ksm.h"
#include "printer_channel.h"

void runPrintMenu(Program& program);
void runFormsRoutine(Program& program, PrinterChannel& printer);
void printBookletRoutine(Program& program, PrinterChannel& printer);
void runTablesRoutine(Program& program, PrinterChannel& printer);
