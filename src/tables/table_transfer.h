// Export and import of the point tables from the shell: the program file's
// seven tables to a CSV file, and such a file into the program file through
// the same copy-and-rename store as every save.
#pragma once

#include <iosfwd>
#include <string>

#include "csv_file.h"
#include "ksm.h"

// Each gives the exit status, 0 done (silently, so that the export may go to
// standard output) or 1 failed, with the reason on `err`; a `csvPath` of
// kStandardStream is `out` or `in`. Each waits a while for another copy's
// save to finish, and says so once on `err`.
int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& out, std::ostream& err);
// All or nothing: after a fault in the file or a failed write, the program
// file is as it was, byte for byte.
int importTables(const std::string& programPath, const std::string& csvPath, std::istream& in, std::ostream& err);

// Loads the program file's records into `records` to read them, once a save
// that another copy is making has finished (said on `err` while it waits);
// false, with the reason on `err`, when the file cannot be read.
bool readRecords(Records& records, const std::string& programPath, std::ostream& err);
