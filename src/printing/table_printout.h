// The point-table printouts: the pages of one table, and the heading and
// note that every page begins and ends with.
#pragma once

#include "printer_channel.h"
#include "program.h"

// Prints the table's pages, the girl's then the boy's. A cancel during a page
// ends the run there (PrintRunCancelled, print-all mode off).
void printPointTable(Program& program, PrinterChannel& printer, TableId table);
// An empty line and the programme's name.
void printTableHeading(PrinterChannel& printer);
// The seven lines on reading the table; the last has no line end.
void printScoringNote(PrinterChannel& printer);
