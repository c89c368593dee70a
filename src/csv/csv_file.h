// A whole CSV file read from the shell; one is written by writeOutputFile
// (output_file.h).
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
