// The class screen: the instructor's class list in a grid, one row a
// pupil, scored as it is typed, saved back whole and printed on the Student
// Scoring Sheets.
#pragma once

#include <string>

#include "program.h"

// Opens the list at `path` (a file not there yet is an empty class) and runs
// the screen until Esc; a file that is not a class list is said in a box and
// nothing is written. The screen is left blank.
void runClassScreen(Program& program, const std::string& path);
