// The program's records: the settings, the point tables and the document
// texts of the data tail, and the program file they were loaded from. Plain
// data that knows no screen; the screens' Program (program.h) is built on it.
#pragma once

#include <cstdint>
#include <string>

#include "program_file.h"
#include "records.h"
#include "tail_merge.h"

struct Records {
    Settings settings;
    ScoreTables tables;
    DocumentTexts texts;
    std::string programPath;
    uint32_t tailOffset = 0;
    ProgramImage programImage;  // what was loaded: saves write only to a file that holds it
    // The settings and tables as this copy last loaded or saved them: a save
    // lays only what changed since over the file (tail_merge.h).
    Settings settingsBase;
    ScoreTables tablesBase;
    SavedOver savedOver;  // another copy's changes this run's saves replaced
    // Where the user may not replace the program file (a system install),
    // saves go to that user's own records file instead (own_records.h),
    // whose base is the program file's records as this run loaded them.
    bool ownRecords = false;
    std::string recordsPath;
    Settings systemSettings;
    ScoreTables systemTables;
    // Why the last table save was refused, when it was abandoned.
    std::string tablesRefused;
    // Lines for standard error at quit: where the records went, what a save
    // could not keep.
    std::string notices;
};
