// How fast a class list is scored: a generated class of many pupils, read,
// looked up and written back as --score-class does, with the program file's
// tables; and the same class as a file, for the program and another scorer
// to be measured on.
#pragma once

#include <string>
#include <vector>

// Seconds of each of `rounds` scorings of a class of `pupils` rows.
std::vector<double> timeClassScoring(const std::string& program, int pupils, int rounds);

// The generated class of `pupils` rows into the file at `path`.
void writeGeneratedClass(const std::string& path, long pupils);
