// Whole program files, header included, through the data tail loader: a
// file is either refused with error 62 or read into records that give back
// exactly the tail it holds (the spare empty line aside). An input too short
// to hold a tail is a load image, and gets a whole tail behind it, so that
// headers are tried many times a second.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One program for every input: a load that succeeds sets all it holds.
    static Records program;
    static const ScoreTables noTables{};
    static const std::string emptyTail = dataTailBytes({}, noTables, std::vector<std::string>(kDocumentLines));
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size < kTextSectionOffset) bytes += emptyTail;
    std::string_view file = bytes;
    try {
        readDataTail(program, file);
    } catch (const Failure& f) {
        if (f.code != ErrorCode::InputPastEnd) std::abort();
        return 0;
    }
    if (program.tailOffset > file.size()) std::abort();
    const std::string rebuilt = dataTailBytes(program.settings, program.tables, documentLines(program.texts));
    std::string_view tail = file.substr(program.tailOffset);
    if (rebuilt != tail && rebuilt != std::string(tail) + std::string(kLineEnd)) std::abort();
    return 0;
}
