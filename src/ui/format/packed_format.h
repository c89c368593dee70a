// The byte format of packed screen images, shared by the program's decoder
// and the build-time packer so that both read the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A packed image: header, optional palette, character stream, attribute
// stream.
using PackedImage = std::string_view;

namespace packed_format {

// Row, column, width, height, palette flag.
constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kPaletteEntries = 20;

// Each stream: method, little-endian packed length, then the data.
constexpr std::size_t kStreamHeaderBytes = 3;
constexpr std::size_t kLongestStream = 0xFFFF;
namespace Method {
constexpr uint8_t Stored = 0, FlaggedRuns = 1, EscapedRuns = 2;  // 2 and above are all escaped runs
}

// Flagged runs: a byte of kRunFlag or more is value + kRunFlag, then a count.
constexpr uint8_t kRunFlag = 128;
// Escaped runs: the data starts with a two-byte escape word; the escape is
// followed by a count and a value.
constexpr std::size_t kEscapeWordBytes = 2;
// A count is one byte.
constexpr std::size_t kLongestRun = 255;

}  // namespace packed_format
