// Carrying the records of one program file into another.
#include "record_carry.h"

#include "tail_layout.h"
#include "tail_merge.h"

namespace {

struct Kept {
    Settings settings;
    std::vector<int16_t> block;
};

Kept keptIn(std::string_view file) {
    // The tail opens with the settings, and the table block follows kSettingsBytes later.
    std::string_view tail = file.substr(locateDataTail(file));
    return {settingsFromBytes(tail), tableBlockFromBytes(tail.substr(kSettingsBytes))};
}

}  // namespace

std::string carriedProgramFile(std::string_view fresh, std::string_view old, std::optional<std::string_view> base) {
    const uint32_t at = locateDataTail(fresh);
    Kept mine = keptIn(old), now = keptIn(fresh);
    // Without a base, mine stays exactly as old had it, and now goes unused.
    if (base) {
        const Kept from = keptIn(*base);
        mine.settings = mergeSettings(from.settings, mine.settings, now.settings, nullptr);
        mine.block = mergeTableBlocks(from.block, mine.block, now.block, nullptr);
    }
    ScoreTables tables;
    setTableBlock(tables, mine.block);
    std::string result(fresh);
    // The offset is fresh's own, as old may have its tail elsewhere. Replacing only the bytes
    // before kTextSectionOffset leaves fresh's texts as built.
    result.replace(at, kTextSectionOffset, settingsBytes(mine.settings) + tableBlockBytes(tables));
    return result;
}
