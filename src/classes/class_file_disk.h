// The class list's file on disk: its bytes read where the class screen asks
// for them, from the file as it was opened (a spreadsheet that saves it
// meanwhile puts a new file in its place), and what tells whether it has
// changed since.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "class_file.h"

// The file at `path`, or nothing with the reason in `why`; `missing` tells
// that it does not exist.
std::unique_ptr<ClassFileBytes> openClassFileBytes(const std::string& path, std::string& why, bool& missing);

// Which file a path names and when it was last written.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> fileStamp(const std::string& path);

// The lock file a spreadsheet keeps beside a file it has open
// (".~lock.NAME#"), and who it says has it, if one is there.
std::optional<std::string> spreadsheetLock(const std::string& path);
