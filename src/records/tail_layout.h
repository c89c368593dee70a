// The byte layout of the data tail behind the program's image: the four
// settings words, the score table block in block order, then the document
// lines in their order of storage, each ended by CR LF, and one further empty
// line. Words are 16-bit little-endian. The program's loader and the tail
// maker both write and read it through here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

constexpr uint32_t kSettingsBytes = 8;
constexpr uint32_t kTableBlockBytes = 2 * kTableCells;
constexpr uint32_t kTextSectionOffset = kSettingsBytes + kTableBlockBytes;  // 36,368
constexpr std::string_view kLineEnd = "\r\n";

std::string settingsBytes(const Settings& settings);
std::string tableBlockBytes(const ScoreTables& tables);
// And back: the words at the start of `bytes`, which must hold them all.
Settings settingsFromBytes(std::string_view bytes);
std::vector<int16_t> tableBlockFromBytes(std::string_view bytes);

// The lines of the five documents in their order of storage.
std::vector<std::string> documentLines(const DocumentTexts& texts);
// The text section: every line with its line end, then the empty line.
std::string textSectionBytes(const std::vector<std::string>& lines);

// A whole tail; lines holds the kDocumentLines lines in storage order.
std::string dataTailBytes(const Settings& settings, const ScoreTables& tables, const std::vector<std::string>& lines);

// The longest document line, without its line end.
constexpr std::size_t kLongestLine = 79;

// Calls `line` for each of the kDocumentLines lines at the start of a text
// section, each ended by a line end and at most kLongestLine bytes long;
// returns where the last one ended. Throws Failure(62) when a line is
// missing or too long.
std::size_t forEachDocumentLine(std::string_view text, const std::function<void(std::string_view)>& line);

// Where the data tail of a whole program file starts: the end of its load
// image, checked to be followed by a whole tail that ends where the file
// ends (the spare empty line aside). Throws Failure(62) otherwise.
uint32_t locateDataTail(std::string_view file);
// What such a failure of the file at `path` says.
std::string damagedTailReason(const std::string& path);
