// Any bytes as a spreadsheet file: opened and read as CSV, or refused with a
// reason; what is read is the byte-order mark and CSV that reads back with
// no fault, no row wider than a sheet, in bounded time and room.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "csv_reader.h"
#include "sheet_rows.h"
#include "windows_1252.h"
#include "workbook_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WorkbookSource source(std::size_t{8} << 20);
    std::string why;
    if (!source.openBytes(bytes, "", why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    std::string csv;
    char piece[1000];
    while (const std::size_t n = source.read(piece, sizeof piece)) csv.append(piece, n);
    if (!source.failure().empty()) return 0;
    if (!csv.starts_with("\xef\xbb\xbf") || validUtf8Length(csv) != csv.size()) std::abort();
    CsvReader reader(csv);
    CsvRow row;
    while (reader.next(row))
        if (row.cells.size() > static_cast<std::size_t>(kSheetColumns)) std::abort();
    if (reader.fault() || reader.separator() != ',') std::abort();
    return 0;
}
