// A user's own records: where the program file cannot be replaced by the
// user who runs it (a system install), that user's settings and tables are
// kept in a file of their own, in the data tail's layout: the settings words
// and the table block as the user keeps them, then the same two as the
// program file held them when the user's were last brought up to it (their
// base). At each start the cells and settings changed in the program file
// since that base and not by the user are taken, so that an administrator's
// change reaches every user; a cell both changed keeps the user's value,
// and that is said once. Saves reach it as the program file's do: a new copy
// renamed over it, under the lock of its folder, merged cell by cell.
#pragma once

#include <cstdint>
#include <string>

#include "ksm.h"
#include "tail_layout.h"

constexpr uint32_t kOwnRecordsBytes = 2 * kTextSectionOffset;

// $XDG_DATA_HOME/ksm/records, where XDG_DATA_HOME is a full path, or
// ~/.local/share/ksm/records.
std::string ownRecordsPath();

// Whether the user running the program keeps records of their own for the
// program file at `programPath`: not its owner, and unable to replace it.
bool keepsOwnRecords(const std::string& programPath);

// The bytes of a records file.
std::string ownRecordsBytes(const Settings& settings, const ScoreTables& tables, const Settings& baseSettings,
                            const ScoreTables& baseTables);

// Makes the records file at `path` the place of `records`' saves and takes
// what it keeps over the program file's records loaded there; a file not
// yet made keeps those. Throws Failure(62) for a damaged file.
void takeOwnRecords(Records& records, const std::string& path);
