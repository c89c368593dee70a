// Where a program file's load image ends, as its header records it: the one
// rule that the build uses to append the data tail and the program uses to
// find it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The first four bytes of an ELF file.
constexpr std::string_view kElfMagic = "\177ELF";

// For an ELF file, the end of the section header table (our linker writes
// it last); for any other file, the DOS rule of 512-byte pages and the bytes
// used in the last one. The header is checked whole (class, byte order,
// sizes that are its format's, positions inside `file`, no overflow), and so
// is the section header table it points to (an all-zero first entry, known
// types, every section's bytes inside the file before the table, a table of
// section names that holds every name); nothing when they do not hold
// together.
std::optional<uint64_t> loadImageEnd(std::string_view file);
