// How fast a class list is scored: a generated class of many pupils, read,
// looked up and written back as --score-class does, with the program file's
// tables.
#pragma once

#include <string>
#include <vector>

// Seconds of each of `rounds` scorings of a class of `pupils` rows.
std::vector<double> timeClassScoring(const std::string& program, int pupils, int rounds);
