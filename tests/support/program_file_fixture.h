// Program files for tests: a small DOS-style header followed by a data tail
// built from given settings, tables and texts, in a temporary directory.
#pragma once

#include <string>
#include <vector>

#include "ksm.h"

// A fresh empty directory under /tmp, removed with its files on destruction.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
    // The names of the files in the folder, sorted: the program file alone,
    // or what a save left beside it.
    std::vector<std::string> fileNames() const;
};

// A header whose page rule puts the tail at byte 100.
constexpr unsigned kFixtureTailOffset = 100;

// The bytes of a program file with this content; the text section ends with
// the further empty line the build writes.
std::string fixtureProgramBytes(const Settings& settings, const ScoreTables& tables, const DocumentTexts& texts);

// Tables whose every cell differs from its neighbours, negatives included.
ScoreTables patternTables();
// Tables of valid points, 0 to 100, neighbours differing; another seed gives
// other tables.
ScoreTables pointTables(int seed = 0);
// Texts whose every line names its document and number.
DocumentTexts patternTexts();

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
