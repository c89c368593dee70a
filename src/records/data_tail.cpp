// Reading the data tail, and writing its settings words and table block.
#include "data_tail.h"

#include <algorithm>

#include "own_records.h"
#include "program_file.h"
#include "tail_merge.h"

namespace {

// A patch of the bytes at `at` of the records: in the program file's tail,
// or in the user's own records file.
ProgramFilePatch recordsPatch(const Records& p, uint32_t at, std::string bytes, ProgramFilePatch::Merge merge = {}) {
    // The two homes count from different starts: offset 8 of the records is byte tailOffset + 8 of
    // the program file, but byte 8 of the user's own file, which begins with the records. Widening
    // tailOffset first keeps the sum from wrapping at 32 bits.
    if (!p.ownRecords)
        return ProgramFilePatch(p.programPath, p.programImage, p.tailOffset, uint64_t{p.tailOffset} + at,
                                std::move(bytes), std::move(merge));
    return ProgramFilePatch(p.recordsPath, {}, 0, at, std::move(bytes), std::move(merge),
                            ownRecordsBytes(p.systemSettings, p.systemTables, p.systemSettings, p.systemTables));
}

}  // namespace

// A line already in the notices is not added again, so repeated saves tell the user once.
void noteSave(Records& p, const ProgramFilePatch& patch) {
    auto note = [&](const std::string& line) {
        if (p.notices.find(line) == std::string::npos) p.notices += line;
    };
    if (patch.madeFile())
        note("ksm: you may not change " + p.programPath + ", so your settings and tables are kept in " + p.recordsPath +
             "\n");
    if (!patch.notKept().empty())
        note("ksm: the new copy of " + (p.ownRecords ? p.recordsPath : p.programPath) + " could not keep " +
             patch.notKept() + "\n");
}

// The file is read outside the try, so a failure to read it keeps its own reason; only faults
// found in its bytes are reworded, with their code unchanged.
void loadDataTail(Records& p) {
    const std::string file = readProgramFile(p.programPath);
    try {
        readDataTail(p, file);
    } catch (const Failure& f) {
        throw Failure(f.code, damagedTailReason(p.programPath));
    }
    // Needs the tailOffset that readDataTail has just set.
    p.programImage = programImageOf(file, p.tailOffset);
    if (keepsOwnRecords(p.programPath)) takeOwnRecords(p, ownRecordsPath());
}

void readDataTail(Records& p, std::string_view file) {
    p.tailOffset = locateDataTail(file);
    std::string_view tail = file.substr(p.tailOffset);

    // Value and base start out equal, so a later save can tell what this run changed.
    p.settings = p.settingsBase = settingsFromBytes(tail);
    setTableBlock(p.tables, tableBlockFromBytes(tail.substr(kSettingsBytes)));
    p.tablesBase = p.tables;

    std::size_t document = 0, line = 0;
    forEachDocumentLine(tail.substr(kTextSectionOffset), [&](std::string_view text) {
        if (line == (p.texts.*kStoredDocuments[document]).size()) ++document, line = 0;
        (p.texts.*kStoredDocuments[document])[line++].assign(text);
    });
}

// The merge runs on copies of base and settings, and counts nothing; take repeats it on the bytes
// the patch found, this time counting what was saved over. Until the patch has saved, the settings
// and their base stay as they were.
void saveSettings(Records& p, const LockPause& lockPause) {
    const Settings base = p.settingsBase, mine = p.settings;
    ProgramFilePatch patch = recordsPatch(p, 0, settingsBytes(mine), [base, mine](std::string_view now) {
        return settingsBytes(mergeSettings(base, mine, settingsFromBytes(now), nullptr));
    });
    patch.lockPause = lockPause;
    auto take = [&] {
        if (!patch.saved()) return;
        p.settings = p.settingsBase = mergeSettings(base, mine, settingsFromBytes(patch.found()), &p.savedOver);
        noteSave(p, patch);
    };
    try {
        patch.carryOn();
    } catch (const Failure&) {
        take();  // a failure after the rename: the file holds them all the same
        throw;
    }
    take();
}

// The patch holds copies of both blocks from this moment. With base 10 and 12 here, a file's 15
// becomes 12; with 10 still here, the 15 stays.
ProgramFilePatch tableSavePatch(const Records& p) {
    auto merge = [base = tableBlock(p.tablesBase), mine = tableBlock(p.tables)](std::string_view now) {
        ScoreTables merged;
        setTableBlock(merged, mergeTableBlocks(base, mine, tableBlockFromBytes(now), nullptr));
        return tableBlockBytes(merged);
    };
    return recordsPatch(p, kSettingsBytes, tableBlockBytes(p.tables), merge);
}

// Merges afresh from the tables in memory, so they must not change between making the patch and
// this call, or the base would hold cells the file does not.
void takeSavedTables(Records& p, const ProgramFilePatch& patch) {
    if (!patch.saved()) return;
    const std::vector<int16_t> now = tableBlockFromBytes(patch.found());
    setTableBlock(p.tables, mergeTableBlocks(tableBlock(p.tablesBase), tableBlock(p.tables), now, &p.savedOver));
    p.tablesBase = p.tables;
    noteSave(p, patch);
}

ProgramFilePatch tableBlockPatch(const Records& p) {
    return recordsPatch(p, kSettingsBytes, tableBlockBytes(p.tables));
}

void settleSavedOver(Records& p) {
    SavedOver& over = p.savedOver;
    if (std::find(over.cells.begin(), over.cells.end(), true) == over.cells.end()) return;
    try {
        std::string file = readProgramFile(p.ownRecords ? p.recordsPath : p.programPath);
        const std::size_t at = p.ownRecords ? 0 : locateDataTail(file);
        // Too short to hold the settings and the whole table block: there is nothing to compare
        // with.
        if (file.size() < at + kTextSectionOffset) return;
        settleSavedOver(over, tableBlock(p.tablesBase),
                        tableBlockFromBytes(std::string_view(file).substr(at + kSettingsBytes)));
    } catch (const Failure&) {
        // Said as they were saved.
    }
}
