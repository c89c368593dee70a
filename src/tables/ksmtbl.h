// Table maintenance: the table and gender menus, the editor that changes the
// point tables cell by cell on the table-maintenance frame, and the save of
// all tables into the data tail.
#pragma once

#include "program.h"

// The frame's rectangle, kept clear of glitter field B while the editor runs.
constexpr Rect kTableFrameProtected{5, 25, 21, 53};

// The menus and editors until "Main Menu"; saves the tables on the way out
// when they changed, and returns with the screen cleared.
void runTableMaintenance(Program& program);

// The table-maintenance frame at row 5, column 25, with "Table Menu" as the
// place Esc leads to; protects it from glitter field B when glittering.
void drawTableFrame(Program& program);

// The age in four characters at row 12, column 36: "Coll", "Meet", or a
// blank and the number, padded with blanks.
void printAgeLabel(Toolkit& tk, int age);

// Edits one table, starting at age 5 and its first measurement, until Esc.
// The gender (1 or 2) is not read for a table without one. Expects the frame
// on the screen and leaves it there with the last cell.
void editScoreTable(Program& program, TableId table, int gender);

// Writes all tables into the data tail behind a wait box; on a disk or file
// failure asks to retry (carrying on where it failed) or abandon (the file
// keeps its old tables whole). Callers clear tablesChanged afterwards.
void saveScoreTables(Program& program);
