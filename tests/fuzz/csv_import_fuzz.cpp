// Any bytes through the CSV reader and the table import: every cell and every
// fault stands at a line and column inside the text, the import either reads
// the tables or names such a fault, and tables it read export to a file that
// imports to the same tables again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "csv_places.h"
#include "csv_reader.h"
#include "table_csv.h"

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
