// A whole CSV file read or written from the shell. A new file is written as
// a copy renamed into place, so that a full disk never leaves half a file at
// the name. An existing one is written in place, as a shell's `>` would: it
// keeps its mode, owner, links and attributes, and a link leads to the file
// it names. Its room is claimed before a byte of it changes, so that a full
// disk leaves it as it was. Anything else (a terminal, a pipe) is written
// straight through.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// The file name that stands for standard input or output.
constexpr std::string_view kStandardStream = "-";

// The whole file at `path`, or `in` for kStandardStream, or false with the
// reason in `why`; more than `limit` bytes are refused, with `tooLarge` as
// the reason.
bool readCsv(const std::string& path, std::istream& in, std::size_t limit, const char* tooLarge, std::string& bytes,
             std::string& why);
bool writeCsvFile(const std::string& path, const std::string& bytes, std::string& why);
