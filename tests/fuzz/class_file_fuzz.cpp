// Any bytes as the class screen's list: it opens exactly when the class
// command scores the same bytes, refusing with the same words; written back
// unchanged and opened again, it writes the same bytes again; and a cell
// typed into, written and opened again, reads as it was typed. A quote left
// open on a line (a title row's stray inch mark, kept as it came) can make
// the separator found differ once the added columns' texts are there, so
// only a text whose quotes pair on every line must open again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "class_file.h"

namespace {

std::string written(ClassFile& file) {
    std::string out;
    file.write(ScoreTables{}, Setting(), [&](std::string_view piece) { out += piece; });
    return out;
}

// Whether every line holds its quotes in pairs.
bool quotesPaired(std::string_view text) {
    std::size_t quotes = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (quotes % 2) return false;
            quotes = 0;
        }
        quotes += c == '"';
    }
    return quotes % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ClassFile file;
    const std::optional<CsvFault> fault = file.open(classFileBytes(text));
    ClassList list;
    const std::optional<CsvFault> command = scoreClassList(text, ScoreTables{}, Setting(), list);
    if (fault.has_value() != command.has_value()) std::abort();
    if (fault) {
        if (fault->message != command->message) std::abort();
        return 0;
    }
    const std::string once = written(file);
    ClassFile again;
    if (again.open(classFileBytes(once))) {
        if (quotesPaired(text)) std::abort();
        return 0;
    }
    if (written(again) != once || again.rows() != file.rows()) std::abort();
    if (file.rows() == 0 || !quotesPaired(text)) return 0;
    const std::string typed = "x, \"y\"";
    file.setCell(0, 0, typed);
    ClassFile edited;
    if (edited.open(classFileBytes(written(file))) || edited.cell(0, 0) != typed) std::abort();
    return 0;
}
