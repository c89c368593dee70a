// Export and import of the point tables from the shell: the program file's
// seven tables to a CSV file, and such a file into the program file through
// the same copy-and-rename store as every save.
#pragma once

#include <iosfwd>
#include <string>

// Each gives the exit status, 0 done (silently, so that the export may go to
// standard output) or 1 failed, with the reason on `err`.
int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& err);
// All or nothing: after a fault in the file or a failed write, the program
// file is as it was, byte for byte.
int importTables(const std::string& programPath, const std::string& csvPath, std::ostream& err);
