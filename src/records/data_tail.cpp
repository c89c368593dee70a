// Reading the data tail, and writing its settings words and table block.
#include "data_tail.h"

#include "program_file.h"
#include "tail_merge.h"

void loadDataTail(Records& p) {
    const std::string file = readProgramFile(p.programPath);
    try {
        readDataTail(p, file);
    } catch (const Failure& f) {
        throw Failure(f.code, damagedTailReason(p.programPath));
    }
    p.programImage = programImageOf(file, p.tailOffset);
}

void readDataTail(Records& p, std::string_view file) {
    p.tailOffset = locateDataTail(file);
    std::string_view tail = file.substr(p.tailOffset);

    p.settings = p.settingsBase = settingsFromBytes(tail);
    setTableBlock(p.tables, tableBlockFromBytes(tail.substr(kSettingsBytes)));
    p.tablesBase = p.tables;

    std::size_t document = 0, line = 0;
    forEachDocumentLine(tail.substr(kTextSectionOffset), [&](std::string_view text) {
        if (line == (p.texts.*kStoredDocuments[document]).size()) ++document, line = 0;
        (p.texts.*kStoredDocuments[document])[line++].assign(text);
    });
}

void saveSettings(Records& p) {
    const Settings base = p.settingsBase, mine = p.settings;
    ProgramFilePatch patch(p.programPath, p.programImage, p.tailOffset, p.tailOffset, settingsBytes(mine),
                           [base, mine](std::string_view now) {
                               return settingsBytes(mergeSettings(base, mine, settingsFromBytes(now), nullptr));
                           });
    auto take = [&] {
        if (patch.saved())
            p.settings = p.settingsBase = mergeSettings(base, mine, settingsFromBytes(patch.found()), &p.savedOver);
    };
    try {
        patch.carryOn();
    } catch (const Failure&) {
        take();  // a failure after the rename: the file holds them all the same
        throw;
    }
    take();
}

ProgramFilePatch tableSavePatch(const Records& p) {
    auto merge = [base = tableBlock(p.tablesBase), mine = tableBlock(p.tables)](std::string_view now) {
        ScoreTables merged;
        setTableBlock(merged, mergeTableBlocks(base, mine, tableBlockFromBytes(now), nullptr));
        return tableBlockBytes(merged);
    };
    return ProgramFilePatch(p.programPath, p.programImage, p.tailOffset, uint64_t{p.tailOffset} + kSettingsBytes,
                            tableBlockBytes(p.tables), merge);
}

void takeSavedTables(Records& p, const ProgramFilePatch& patch) {
    if (!patch.saved()) return;
    const std::vector<int16_t> now = tableBlockFromBytes(patch.found());
    setTableBlock(p.tables, mergeTableBlocks(tableBlock(p.tablesBase), tableBlock(p.tables), now, &p.savedOver));
    p.tablesBase = p.tables;
}

ProgramFilePatch tableBlockPatch(const Records& p) {
    return ProgramFilePatch(p.programPath, p.programImage, p.tailOffset, uint64_t{p.tailOffset} + kSettingsBytes,
                            tableBlockBytes(p.tables));
}
