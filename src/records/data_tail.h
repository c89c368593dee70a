// The data tail inside the program file: the four settings words, the score
// table block and the document lines, read once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ksm.h"
#include "program_file.h"
#include "tail_layout.h"

// Fills tailOffset, the hash of the program image, the settings, the tables and
// the texts from the file at programPath, and takes the user's own records
// over them where the user keeps some (own_records.h). Throws Failure: 53 for a missing file, 62 for a file that
// ends inside the tail, other file codes for other faults.
void loadDataTail(Records& records);
// The same from the bytes of the whole file, read already: the tail offset
// and the records, nothing about the file.
void readDataTail(Records& records, std::string_view file);

// Writes the four settings words at the start of the tail, merged with the
// file's (tail_merge.h): those changed since the base over the file's, which
// are kept for the others; the result is the new settings and their base.
// Nothing else of the file changes.
void saveSettings(Records& records, const LockPause& lockPause = {});

// The save of the score table block behind the settings words, merged in the
// same way cell by cell, as a patch that a caller carries on, again after a
// failure. Once the file holds what it wrote, takeSavedTables makes that the
// tables and their base, and counts the cells it saved over; before, it
// changes nothing.
ProgramFilePatch tableSavePatch(const Records& records);
void takeSavedTables(Records& records, const ProgramFilePatch& patch);
// The whole block as the tables in memory hold it, merged with nothing (an
// import).
ProgramFilePatch tableBlockPatch(const Records& records);
// At the end of the run: the cells this run's saves put over another
// copy's that another copy has saved over again since, read from the file
// as it is now, are told as such (tail_merge.h).
void settleSavedOver(Records& records);
// After a patch of the records has saved: the notices of a records file it
// made, and of what its new copy could not keep.
void noteSave(Records& records, const ProgramFilePatch& patch);

// The records go to the user's own records file where the user may not
// replace the program file (own_records.h): every save above writes there.
