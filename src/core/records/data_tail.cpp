// Reading the data tail, and writing its settings words and table block.
#include "data_tail.h"

#include "program_file.h"

namespace {

// Low byte first, then read as signed: the bytes FF FF give -1. Both at and at + 1 must lie inside
// the bytes.
int16_t wordAt(std::string_view bytes, std::size_t at) {
    auto lo = static_cast<unsigned char>(bytes[at]);
    auto hi = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

}  // namespace

// The file is read outside the try, so a read error keeps its own reason; only a Failure from the
// tail itself gets the damaged-tail one.
void loadDataTail(Program& p) {
    const std::string file = readProgramFile(p.programPath);
    try {
        readDataTail(p, file);
    } catch (const Failure& f) {
        throw Failure(f.code, damagedTailReason(p.programPath));
    }
    // Must follow readDataTail, which sets tailOffset.
    p.programImage = programImageOf(file, p.tailOffset);
}

void readDataTail(Program& p, std::string_view file) {
    p.tailOffset = locateDataTail(file);
    std::string_view tail = file.substr(p.tailOffset);

    p.settings.modifiedTables = wordAt(tail, 0);
    p.settings.glittering = wordAt(tail, 2);
    p.settings.linePrinter = wordAt(tail, 4);
    p.settings.awardMusic = wordAt(tail, 6);

    std::vector<int16_t> block(kTableCells);
    // The table words start right after the settings, two bytes each, so cell 3 stands at
    // kSettingsBytes + 6.
    for (int i = 0; i < kTableCells; ++i) block[i] = wordAt(tail, kSettingsBytes + 2 * i);
    setTableBlock(p.tables, block);

    std::size_t document = 0, line = 0;
    forEachDocumentLine(tail.substr(kTextSectionOffset), [&](std::string_view text) {
        // Moves on when the next line arrives, not after the last one, so the index never steps
        // past the final document.
        if (line == (p.texts.*kStoredDocuments[document]).size()) ++document, line = 0;
        (p.texts.*kStoredDocuments[document])[line++].assign(text);
    });
}

// The settings open the tail, hence the same offset twice.
void saveSettings(Program& p) {
    patchProgramFile(p.programPath, p.programImage, p.tailOffset, p.tailOffset, settingsBytes(p.settings));
}

ProgramFilePatch tableBlockPatch(Program& p) {
    return ProgramFilePatch(p.programPath, p.programImage, p.tailOffset, uint64_t{p.tailOffset} + kSettingsBytes,
                            tableBlockBytes(p.tables));
}
