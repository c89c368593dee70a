// How long a save of the score tables takes on a copy of the program file:
// the whole-file copy, its fsync and the rename that every save makes.
#pragma once

#include <string>
#include <vector>

// Seconds of each of `rounds` saves, every one with a table cell changed
// (a save of unchanged bytes writes nothing).
std::vector<double> timeTableSaves(const std::string& program, int rounds);
