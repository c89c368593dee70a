// The program-wide state: the records of the data tail, the console and the
// toolkit every screen draws with, and the flags that live for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "ksmtools.h"
#include "program_file.h"
#include "records.h"
#include "tail_merge.h"

// Thrown to abandon every running screen and start the main menu afresh.
struct MainMenuRestart {};

// Thrown to end the program with this exit status; the message goes to
// standard error once the terminal is restored.
struct ProgramExit {
    int status = 0;
    std::string message;
};

// Where printed bytes go (src/printing).
class PrinterPort;

// Made once by the entry and passed by reference; its toolkit's tick
// handlers point into it, so it is never copied.
struct Program {
    explicit Program(Console& console) : console(console), tools(console) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Console& console;
    Toolkit tools;
    PrinterPort* printer = nullptr;  // none: every print run times out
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
    std::string printerSetup;
    bool tablesChanged = false;
    bool printAllMode = false;
    bool editorShown = false;  // the table editor's frame is on the screen
    int glitterStep = 10;
};
