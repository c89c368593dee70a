// Two copies of the program on one program file merge what they save, as
// version control merges two edits of one text. Each copy keeps its base,
// the settings and tables as it last loaded or saved them; a save lays what
// this copy changed since its base over the file as it stands now and keeps
// everything else as the file has it. Only a cell (or setting) that both
// changed, to different values, goes to the one saving now, and that is
// counted, to be said once when the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

// The four settings as the settings menu names them, in the order of the
// settings words.
constexpr const char* kSettingNames[] = {"modified tables", "glittering", "printer", "award music"};

// What this run's saves put over another copy's changes: each cell once,
// however often it was fought over.
struct SavedOver {
    std::vector<bool> cells = std::vector<bool>(kTableCells);  // in block order
    // Cells of those that another copy saved over again since.
    std::vector<bool> lostSince = std::vector<bool>(kTableCells);
    std::array<bool, 4> settings{};  // in the order of the settings words
    // How many cells of each table.
    std::array<int, kTableCount> cellsByTable() const;
};

// Cell by cell in block order: `mine` where it differs from `base`, `now`
// (the file's) elsewhere. Marks in `over`, when given, each cell where all
// three differ.
std::vector<int16_t> mergeTableBlocks(const std::vector<int16_t>& base, const std::vector<int16_t>& mine,
                                      const std::vector<int16_t>& now, SavedOver* over);
// The same, word by word, for the four settings.
Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& now, SavedOver* over);

// Moves the cells saved over whose value in `now` (the file's block at the
// end) is no longer this copy's last saved one, in `saved`, to lostSince.
void settleSavedOver(SavedOver& over, const std::vector<int16_t>& saved, const std::vector<int16_t>& now);

// The lines that say what was saved over, each ended by a line end; empty
// when nothing was.
std::string savedOverText(const SavedOver& over);
// The lines that say which of the user's own cells and settings were kept
// over a change made since in the program file at `programPath`.
std::string keptOverText(const SavedOver& kept, const std::string& programPath);
