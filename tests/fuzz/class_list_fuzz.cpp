// Any bytes as a class list, with the modified tables on, off or at another
// setting: the list is scored or refused whole with a fault inside the text;
// every refusal and every character of a pupil's name stands inside it; the
// list written back keeps its byte-order mark and its rows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "class_list.h"
#include "class_sheet.h"
#include "csv_places.h"

namespace {

void scoreAndCheck(std::string_view text, const std::vector<int>& lengths, int16_t modifiedTables) {
    ClassList list;
    if (std::optional<CsvFault> fault = scoreClassList(text, ScoreTables{}, modifiedTables, list)) {
        checkInside(lengths, fault->line, fault->column);
        if (fault->message.empty() || !list.pupils.empty()) std::abort();
        return;
    }
    for (const ClassRefusal& r : list.refusals) {
        checkInside(lengths, r.line, r.column);
        if (r.message.empty()) std::abort();
    }
    for (const ClassPupil& p : list.pupils) {
        if (p.refused() != (p.award() == "?")) std::abort();
        for (const CsvCell& cell : p.nameCells) {
            std::vector<int> unprintable;
            printableText(cell.text, &unprintable);
            for (int column : unprintable) {
                const CsvPlace at = placeInFile(cell, column);
                checkInside(lengths, at.line, at.column);
            }
        }
    }
    const std::string written = classListCsv(list);
    if (list.byteOrderMark != written.starts_with("\xef\xbb\xbf")) std::abort();
    std::size_t lineEnds = 0;
    for (std::size_t at = 0; (at = written.find(list.lineEnd, at)) != std::string::npos; at += list.lineEnd.size())
        ++lineEnds;
    if (lineEnds < list.rows.size() + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> lengths = lineLengths(text);
    for (int16_t modifiedTables : {int16_t{-1}, int16_t{0}, int16_t{1}}) scoreAndCheck(text, lengths, modifiedTables);
    return 0;
}
