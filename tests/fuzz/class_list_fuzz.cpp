// Any bytes as a class list, with the modified tables on, off or at another
// setting: the list is scored or refused with a fault inside the text;
// every refusal and every character of a pupil's name stands inside it; the
// list written back keeps its byte-order mark and its rows; and read a few
// bytes at a time, as a large file is, the list is scored and written the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "class_list.h"
#include "class_sheet.h"
#include "csv_places.h"

namespace {

class Checking : public ClassListListener {
public:
    explicit Checking(const std::vector<int>& lengths) : lengths_(lengths) {}
    void write(std::string_view bytes) override {
        written += bytes;
        ++lines;
    }
    void noColumn(const std::string& message) override {
        if (message.empty()) std::abort();
        told += message;
    }
    void refused(const ClassRefusal& r) override {
        checkInside(lengths_, r.line, r.column);
        if (r.message.empty()) std::abort();
        told += std::to_string(r.line) + ":" + std::to_string(r.column) + r.message;
    }
    void pupil(const ClassPupil& p, const std::vector<CsvCell>& nameCells) override {
        if (p.refused() != (p.award() == "?")) std::abort();
        for (const CsvCell& cell : nameCells) {
            std::vector<int> unprintable;
            printableText(cell.text, &unprintable);
            for (int column : unprintable) {
                const CsvPlace at = placeInFile(cell, column);
                checkInside(lengths_, at.line, at.column);
            }
        }
    }
    std::string written, told;
    std::size_t lines = 0;

private:
    const std::vector<int>& lengths_;
};

class PieceSource : public CsvSource {
public:
    explicit PieceSource(std::string_view text) : text_(text) {}
    std::size_t read(char* to, std::size_t room) override {
        const std::size_t n = std::min({room, std::size_t{7}, text_.size()});
        text_.copy(to, n);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
};

void scoreAndCheck(std::string_view text, const std::vector<int>& lengths, int16_t modifiedTables) {
    CsvReader reader(text);
    Checking whole(lengths);
    const std::optional<CsvFault> fault =
        scoreClassList(reader, ScoreTables{}, Setting::fromWord(modifiedTables), whole);
    if (fault) {
        checkInside(lengths, fault->line, fault->column);
        if (fault->message.empty()) std::abort();
    } else {
        if (reader.byteOrderMark() != whole.written.starts_with("\xef\xbb\xbf")) std::abort();
        std::size_t lineEnds = 0;
        const std::string_view end = reader.lineEnd();
        for (std::size_t at = 0; (at = whole.written.find(end, at)) != std::string::npos; at += end.size()) ++lineEnds;
        if (lineEnds < whole.lines) std::abort();
    }
    // A text that is UTF-8 is read the same in pieces; one that is not may
    // be told so only from its first byte that is not.
    if (!reader.utf8()) return;
    PieceSource source(text);
    CsvReader pieces(source, 7);
    Checking piecewise(lengths);
    const std::optional<CsvFault> again =
        scoreClassList(pieces, ScoreTables{}, Setting::fromWord(modifiedTables), piecewise);
    if (piecewise.written != whole.written || piecewise.told != whole.told || fault.has_value() != again.has_value())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> lengths = lineLengths(text);
    for (int16_t modifiedTables : {int16_t{-1}, int16_t{0}, int16_t{1}}) scoreAndCheck(text, lengths, modifiedTables);
    return 0;
}
