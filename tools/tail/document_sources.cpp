// Reads the four forms and the twelve booklet sheets from their UTF-8
// sources, converts them to code page 437 and checks every rule the printer
// relies on: line counts, widths, the character set and where form feeds
// may stand.
#include "document_sources.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "cp437.h"
#include "records.h"

namespace {

constexpr std::size_t kMaxWidth = 79;
constexpr char kFormFeed = '\f';
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstPrintable = 0x20;

struct FormSource {
    const char* file;
    int lines;
};

// In their order of storage.
constexpr FormSource kForms[] = {
    {"entry_form.txt", DocumentLines::EntryForm},
    {"scoring_sheet.txt", DocumentLines::ScoringSheet},
    {"certificate_request.txt", DocumentLines::CertificateRequest},
    {"annual_record.txt", DocumentLines::AnnualRecord},
};

constexpr int kSheets = 12;
constexpr int kSheetLines[kSheets] = {58, 52, 59, 58, 58, 58, 58, 58, 58, 58, 58, 58};
static_assert([] {
    int sum = 0;
    for (int n : kSheetLines) sum += n;
    return sum;
}() == DocumentLines::Booklet);
// Sheets 2 and 3 open with a line that holds only a form feed.
constexpr int kFirstOpeningSheet = 2;
constexpr int kLastOpeningSheet = 3;
// Sheets 3 to 12 close with the footer "PAGE 1" to "PAGE 10"; all but the
// last footer end with the form feed that ejects the sheet.
constexpr int kFirstFooterSheet = 3;
constexpr int kFooterIndent = 36;

std::string sheetName(int sheet) {
    char name[32];
    std::snprintf(name, sizeof name, "booklet/sheet-%02d.txt", sheet);
    return name;
}

std::string footerOf(int sheet) {
    std::string footer = std::string(kFooterIndent, ' ') + "PAGE " + std::to_string(sheet - kFirstFooterSheet + 1);
    if (sheet < kSheets) footer += kFormFeed;
    return footer;
}

// A readable form of a footer for messages.
std::string describe(const std::string& footer) {
    std::string shown = std::to_string(kFooterIndent) + " blanks, \"" + footer.substr(kFooterIndent);
    if (shown.back() == kFormFeed) {
        shown.pop_back();
        return shown + "\" and a form feed";
    }
    return shown + "\" and no form feed";
}

bool isControl(char32_t c) { return c < kFirstPrintable || c == kDelete; }

std::string columnText(std::size_t column) { return "column " + std::to_string(column) + ": "; }

// One source line to code page 437, with every character-level check.
std::string convertLine(const std::string& file, int lineNo, const std::string& utf8) {
    // Control characters first: the converter would only call them foreign.
    std::size_t pos = 0;
    for (std::size_t column = 1; pos < utf8.size(); ++column) {
        char32_t c = cp437::decodeUtf8(utf8, pos);
        if (c == U'\r' && pos == utf8.size())
            throw SourceError(file, lineNo, "carriage return before the line end; use LF line ends only");
        if (isControl(c) && c != U'\f') {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw SourceError(file, lineNo, columnText(column) + "control character " + code);
        }
    }
    std::string bytes;
    try {
        bytes = cp437::fromUtf8(utf8);
    } catch (const cp437::ConversionError& e) {
        throw SourceError(file, lineNo, columnText(e.column) + e.what());
    }
    // A glyph such as the female sign shares its byte with a control code and
    // would reach the printer as that code. One character gave one byte, and
    // a form feed in the source is a single byte of its own.
    pos = 0;
    for (std::size_t column = 1; column <= bytes.size(); ++column) {
        bool formFeed = cp437::decodeUtf8(utf8, pos) == U'\f';
        if (!formFeed && isControl(static_cast<unsigned char>(bytes[column - 1])))
            throw SourceError(file, lineNo, columnText(column) + "this glyph's byte is a printer control code");
    }
    if (bytes.size() > kMaxWidth)
        throw SourceError(
            file, lineNo,
            "line has " + std::to_string(bytes.size()) + " characters, at most " + std::to_string(kMaxWidth) + " fit");
    return bytes;
}

// All lines of one source file, converted and checked for their count.
std::vector<std::string> readSource(const std::filesystem::path& dir, const std::string& name, int expected) {
    std::string file = (dir / name).string();
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) throw SourceError(file, 0, "cannot open the file");
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        int lineNo = static_cast<int>(lines.size()) + 1;
        if (end == std::string::npos) throw SourceError(file, lineNo, "the last line has no line end");
        lines.push_back(convertLine(file, lineNo, content.substr(start, end - start)));
        start = end + 1;
    }
    if (static_cast<int>(lines.size()) != expected)
        throw SourceError(file, static_cast<int>(lines.size()),
                          "has " + std::to_string(lines.size()) + " lines, expected " + std::to_string(expected));
    return lines;
}

void checkFormHasNoFormFeed(const std::filesystem::path& dir, const std::string& name,
                            const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(kFormFeed) != std::string::npos)
            throw SourceError((dir / name).string(), static_cast<int>(i) + 1,
                              "form feed in a form; only the booklet carries them");
}

// Form feeds stand only where they page the booklet: alone on the opening
// line of sheets 2 and 3, and at the end of the footers.
void checkSheetPaging(const std::string& file, int sheet, const std::vector<std::string>& lines) {
    int last = static_cast<int>(lines.size());
    for (int lineNo = 1; lineNo <= last; ++lineNo) {
        const std::string& line = lines[lineNo - 1];
        bool opening = lineNo == 1 && sheet >= kFirstOpeningSheet && sheet <= kLastOpeningSheet;
        bool footer = lineNo == last && sheet >= kFirstFooterSheet;
        if (opening && line != std::string(1, kFormFeed))
            throw SourceError(file, lineNo, "this sheet's first line must hold only a form feed");
        if (footer && line != footerOf(sheet))
            throw SourceError(file, lineNo, "the footer must be " + describe(footerOf(sheet)));
        if (!opening && !footer && line.find(kFormFeed) != std::string::npos)
            throw SourceError(file, lineNo, "form feed out of place");
    }
}

}  // namespace

std::vector<std::string> loadDocumentSources(const std::filesystem::path& documentsDir) {
    std::vector<std::string> all;
    for (const FormSource& form : kForms) {
        std::vector<std::string> lines = readSource(documentsDir, form.file, form.lines);
        checkFormHasNoFormFeed(documentsDir, form.file, lines);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        std::string name = sheetName(sheet);
        std::vector<std::string> lines = readSource(documentsDir, name, kSheetLines[sheet - 1]);
        checkSheetPaging((documentsDir / name).string(), sheet, lines);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}
