// Reading the data tail, and writing its settings words and table block.
#include "data_tail.h"

#include "program_file.h"

namespace {

int16_t wordAt(std::string_view bytes, std::size_t at) {
    auto lo = static_cast<unsigned char>(bytes[at]);
    auto hi = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

// The 922 lines, each ended by CR LF, into the five documents in order.
void readDocumentLines(std::string_view text, DocumentTexts& texts) {
    std::vector<std::string>* documents[] = {&texts.entryFormText, &texts.scoringSheetText,
                                             &texts.certificateRequestText, &texts.annualRecordText,
                                             &texts.bookletText};
    std::size_t pos = 0;
    for (auto* document : documents) {
        for (std::string& line : *document) {
            std::size_t end = text.find(kLineEnd, pos);
            if (end == std::string_view::npos) throw Failure(ErrorCode::InputPastEnd);
            line.assign(text.substr(pos, end - pos));
            pos = end + kLineEnd.size();
        }
    }
}

}  // namespace

void loadDataTail(Program& p) {
    std::string file = readProgramFile(p.programPath);
    p.tailOffset = tailOffsetFromHeader(std::string_view(file).substr(0, 64));
    std::string_view tail = std::string_view(file);
    if (p.tailOffset > tail.size()) throw Failure(ErrorCode::InputPastEnd);
    tail.remove_prefix(p.tailOffset);
    if (tail.size() < kTextSectionOffset) throw Failure(ErrorCode::InputPastEnd);

    p.settings.modifiedTables = wordAt(tail, 0);
    p.settings.glittering = wordAt(tail, 2);
    p.settings.linePrinter = wordAt(tail, 4);
    p.settings.awardMusic = wordAt(tail, 6);

    std::vector<int16_t> block(kTableCells);
    for (int i = 0; i < kTableCells; ++i) block[i] = wordAt(tail, kSettingsBytes + 2 * i);
    setTableBlock(p.tables, block);

    readDocumentLines(tail.substr(kTextSectionOffset), p.texts);
}

void saveSettings(Program& p) { patchProgramFile(p.programPath, p.tailOffset, settingsBytes(p.settings)); }

void saveTableBlock(Program& p) { tableBlockPatch(p).carryOn(); }

ProgramFilePatch tableBlockPatch(const Program& p) {
    return ProgramFilePatch(p.programPath, uint64_t{p.tailOffset} + kSettingsBytes, tableBlockBytes(p.tables));
}
