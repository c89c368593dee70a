// Saying what was not saved.
#include "unsaved.h"

#include "tail_layout.h"
#include "tail_merge.h"

// Words the reason for a refused save and lists what differs between the records and their base
// copies. The tables are compared as blocks of cells and counted by table, the settings as their
// stored bytes and listed by name.
std::string refusalText(const Failure& failure) {
    return "error " + std::to_string(failure.code) + ": " + failureReason(failure);
}

std::string unsavedTablesText(const Records& p, const std::string& why) {
    const std::vector<int16_t> now = tableBlock(p.tables), saved = tableBlock(p.tablesBase);
    const std::vector<TableId>& tables = tableBlockTables();
    std::array<int, kTableCount> counts{};
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != saved[i]) ++counts[static_cast<std::size_t>(tables[i])];
    std::string list;
    for (const TableShape& shape : kTableShapes) {
        if (int n = counts[static_cast<std::size_t>(shape.table)])
            list += (list.empty() ? "" : ", ") + std::to_string(n) + " of " + std::string(shape.menuText);
    }
    // No differing cell means no line at all, whatever `why` says.
    if (list.empty()) return "";
    return "ksm: the tables were not saved (" + (why.empty() ? std::string("the save was abandoned") : why) +
           "); cells not kept: " + list + "\n";
}

std::string unsavedSettingsText(const Records& p, const std::string& why) {
    const std::string now = settingsBytes(p.settings), saved = settingsBytes(p.settingsBase);
    std::string list;
    // Each setting takes two bytes, so setting 2 is compared at bytes 4 and 5; kSettingNames must
    // keep the order in which settingsBytes writes the words.
    for (std::size_t i = 0; i < std::size(kSettingNames); ++i)
        if (now.compare(2 * i, 2, saved, 2 * i, 2) != 0)
            list += (list.empty() ? "" : ", ") + std::string(kSettingNames[i]);
    // Unlike the tables' line, this one is returned even when no setting differs, just without the
    // list.
    return "ksm: the settings were not saved (" + why + ")" + (list.empty() ? "" : "; not kept: " + list) + "\n";
}
