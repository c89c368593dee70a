// The three-way merge of the settings and the table block.
#include "tail_merge.h"

#include <stdexcept>
#include <utility>

namespace {

// Merges two copies' changes against the base they are measured from, marks where one change
// displaced another, and puts those marks into words. Both merge functions decide each value
// through merged and leave their marks in a SavedOver. settleSavedOver then moves the marks of
// cells lost again, so it has to run before savedOverText if those are to be told apart. An index
// into kSettings, kSettingNames and SavedOver::settings must mean the same setting in all three.
constexpr Setting Settings::*kSettings[] = {&Settings::modifiedTables, &Settings::glittering, &Settings::linePrinter,
                                            &Settings::awardMusic};

// One cell or word: this copy's change wins over the file's.
int16_t merged(int16_t base, int16_t mine, int16_t now, bool& savedOver) {
    // With base 5, mine 7 and now 9 the result is 7 and counts as saved over; with now 7 both made
    // the same change and nothing is lost.
    savedOver = mine != base && now != base && now != mine;
    return mine != base ? mine : now;
}

}  // namespace

std::vector<int16_t> mergeTableBlocks(const std::vector<int16_t>& base, const std::vector<int16_t>& mine,
                                      const std::vector<int16_t>& now, SavedOver* over) {
    // The loop below indexes all three blocks by one counter, so their sizes are checked first.
    if (base.size() != kTableCells || mine.size() != kTableCells || now.size() != kTableCells)
        throw std::invalid_argument("a table block holds 18,180 cells");
    std::vector<int16_t> result(kTableCells);
    for (std::size_t i = 0; i < result.size(); ++i) {
        bool savedOver = false;
        result[i] = merged(base[i], mine[i], now[i], savedOver);
        // Marks are set here but not cleared, so one SavedOver can gather those of several saves
        // and still count a cell once.
        if (savedOver && over) over->cells[i] = true;
    }
    return result;
}

Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& now, SavedOver* over) {
    Settings result;
    // By the words as stored: a word this copy left as it read it is no change.
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        bool savedOver = false;
        const int16_t word =
            merged((base.*kSettings[i]).word(), (mine.*kSettings[i]).word(), (now.*kSettings[i]).word(), savedOver);
        // Back from the word, so that the merged setting is rebuilt from the stored form that was
        // compared.
        result.*kSettings[i] = Setting::fromWord(word);
        if (savedOver && over) over->settings[i] = true;
    }
    return result;
}

void settleSavedOver(SavedOver& over, const std::vector<int16_t>& saved, const std::vector<int16_t>& now) {
    // Stops at the shortest of the three, so an empty block leaves the marks as they are.
    for (std::size_t i = 0; i < over.cells.size() && i < saved.size() && i < now.size(); ++i) {
        // If this copy saved 3 and the file now holds 4, the mark moves; a cell that still holds 3
        // stays in `cells`.
        if (over.cells[i] && saved[i] != now[i]) over.cells[i] = false, over.lostSince[i] = true;
    }
}

namespace {

std::array<int, kTableCount> countedByTable(const std::vector<bool>& cells) {
    const std::vector<TableId>& tables = tableBlockTables();
    std::array<int, kTableCount> counts{};
    // Relies on tableBlockTables naming the table of each cell in the same block order as the
    // marks.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) ++counts[static_cast<std::size_t>(tables[i])];
    return counts;
}

// "3 of Sit-Ups, 1 of Pull-Ups"; empty for none.
std::string tablesText(const std::array<int, kTableCount>& counts) {
    std::string tables;
    for (const TableShape& shape : kTableShapes) {
        // Tables with no count are left out, and the rest follow the order of kTableShapes, not
        // that of the block.
        if (int n = counts[static_cast<std::size_t>(shape.table)])
            tables += (tables.empty() ? "" : ", ") + std::to_string(n) + " of " + std::string(shape.menuText);
    }
    return tables;
}

// The cells' and the settings' texts; empty for none.
std::pair<std::string, std::string> countedText(const SavedOver& over) {
    std::string settings;
    const std::string tables = tablesText(over.cellsByTable());
    for (std::size_t i = 0; i < std::size(kSettingNames); ++i)
        if (over.settings[i]) settings += (settings.empty() ? "" : ", ") + std::string(kSettingNames[i]);
    // Both halves are strings, so swapping them would compile and put the texts in the wrong
    // lines.
    return {tables, settings};
}

}  // namespace

std::string savedOverText(const SavedOver& over) {
    const auto [tables, settings] = countedText(over);
    std::string text;
    const std::string both = "that another copy of the program had also changed were saved with this copy's";
    if (!tables.empty()) text += "ksm: cells " + both + " points: " + tables + "\n";
    if (!settings.empty()) text += "ksm: settings " + both + ": " + settings + "\n";
    // Settled cells have left `cells`, so this line does not repeat those counted in the first.
    if (std::string lost = tablesText(countedByTable(over.lostSince)); !lost.empty())
        text +=
            "ksm: cells that this copy saved over another copy's were saved over again by another copy since: " + lost +
            "\n";
    return text;
}

std::array<int, kTableCount> SavedOver::cellsByTable() const { return countedByTable(cells); }

std::string keptOverText(const SavedOver& kept, const std::string& programPath) {
    const auto [tables, settings] = countedText(kept);
    std::string text;
    const std::string both = "that you had changed and that were changed since in " + programPath + " kept yours";
    if (!tables.empty()) text += "ksm: cells " + both + ": " + tables + "\n";
    if (!settings.empty()) text += "ksm: settings " + both + ": " + settings + "\n";
    return text;
}
