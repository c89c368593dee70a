// Any bytes through the CSV reader and the table import: every cell and every
// fault stands at a line and column inside the text, the import either reads
// the tables or names such a fault, and tables it read export to a file that
// imports to the same tables again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "table_csv.h"

namespace {

// The length in characters of each line, the byte-order mark left out.
std::vector<int> lineLengths(std::string_view text) {
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
    std::vector<int> lengths(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i > 0 && text[i - 1] == '\r') --lengths.back();
            lengths.push_back(0);
        } else if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            ++lengths.back();
        }
    }
    return lengths;
}

// Inside a line, or just past its end; the line after the last only at its start.
void checkInside(const std::vector<int>& lengths, int line, int column) {
    const int lines = static_cast<int>(lengths.size());
    if (line < 1 || line > lines + 1 || column < 1) std::abort();
    if (line == lines + 1 ? column != 1 : column > lengths[line - 1] + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> lengths = lineLengths(text);

    CsvReader reader(text);
    CsvRow row;
    while (reader.next(row)) {
        checkInside(lengths, row.endLine, row.endColumn);
        for (const CsvCell& cell : row.cells) checkInside(lengths, cell.line, cell.column);
    }
    if (reader.fault()) checkInside(lengths, reader.fault()->line, reader.fault()->column);

    ScoreTables tables;
    if (std::optional<CsvFault> fault = tablesFromCsv(text, tables)) {
        checkInside(lengths, fault->line, fault->column);
        if (fault->message.empty()) std::abort();
        return 0;
    }
    ScoreTables again;
    if (tablesFromCsv(tablesToCsv(tables), again) || tableBlock(again) != tableBlock(tables)) std::abort();
    return 0;
}
