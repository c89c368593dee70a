// What a refused save leaves unsaved, in the words said on standard error
// at quit: the cells of each table and the settings that the records do not
// hold, with the reason the last save of them was refused.
#pragma once

#include <string>

#include "ksm.h"

// "error 75: the program file ... now holds another program ...".
std::string refusalText(const Failure& failure);

// The line for the table cells that differ from what was last loaded or
// saved, with `why`; empty when every cell was kept.
std::string unsavedTablesText(const Records& records, const std::string& why);
// The line for the settings that the write at quit could not keep.
std::string unsavedSettingsText(const Records& records, const std::string& why);
