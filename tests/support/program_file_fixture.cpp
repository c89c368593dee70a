// Builds program files for the data tail and start-up tests.
#include "program_file_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tail_layout.h"

// Builds program files from known content and keeps them in a throwaway directory. The pattern
// functions supply tables and texts, fixtureProgramBytes puts a header before their data tail, and
// writeFile stores the result as an executable file.
TempDir::TempDir() {
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/ksm-test-XXXXXX";
    if (!::mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    path = name;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempDir::fileNames() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename());
    // The directory iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string fixtureProgramBytes(const Settings& settings, const ScoreTables& tables, const DocumentTexts& texts) {
    std::string file(kFixtureTailOffset, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    // One page with 100 bytes used in it ends the image at byte 100, where the tail is appended.
    file[2] = static_cast<char>(kFixtureTailOffset);  // bytes in the last page
    file[4] = 1;                                      // one page
    return file + dataTailBytes(settings, tables, documentLines(texts));
}

ScoreTables patternTables() {
    std::vector<int16_t> block(kTableCells);
    // Cells run -15000, -7081, 838 and stay within -15000 to 15010, so they fit int16_t.
    for (int i = 0; i < kTableCells; ++i) block[i] = static_cast<int16_t>((i * 7919) % 30011 - 15000);
    ScoreTables tables;
    setTableBlock(tables, block);
    return tables;
}

ScoreTables pointTables(int seed) {
    std::vector<int16_t> block(kTableCells);
    // The remainder keeps points within 0 to 100: seed 0 gives 0, 37, 74, 10.
    for (int i = 0; i < kTableCells; ++i) block[i] = static_cast<int16_t>((i * 37 + seed) % 101);
    ScoreTables tables;
    setTableBlock(tables, block);
    return tables;
}

DocumentTexts patternTexts() {
    DocumentTexts texts;
    int d = 0;
    for (auto document : kStoredDocuments) {
        std::vector<std::string>& lines = texts.*document;
        ++d;
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = "document " + std::to_string(d) + " line " + std::to_string(i + 1) + " \xC9\xCD\xBB\x0C";
    }
    // Set after the loop, which would otherwise fill this line again.
    texts.bookletText[3] = "";  // empty lines are lines too
    return texts;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    out.close();
    ::chmod(path.c_str(), 0755);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}
