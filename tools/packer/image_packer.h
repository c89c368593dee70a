// The image packer: reads a screen image's text-art source, packs it into the
// program's packed image bytes and writes the C++ file that embeds them.
//
// A source (UTF-8, one image per file):
//
//     # comments, after a '#', and blank lines are allowed outside the grids
//     name: titleImage            the C++ identifier
//     position: 3, 6              stored row and column
//     size: 69 x 19               width x height in cells
//     colour Y = 14 on 4          a legend letter: foreground on background
//     characters:                 then `height` rows, each |...| with
//     |█▀▀▀ ... ▀█|               exactly `width` characters between the bars
//     colours:                    then `height` rows of legend letters |...|,
//     |YYYY ... YY|               or "colours: Y" for one colour throughout
//
// A foreground of 16 to 31 is the colour 16 below it, blinking. Information
// pages have a source format of their own (page_source.h).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fault in an image source, named by file and line.
struct ImageSourceError : std::runtime_error {
    ImageSourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), file(file), line(line) {}
    std::string file;
    int line;
};

struct ImageSource {
    std::string name;
    std::string file;  // the source it came from
    int nameLine = 0;  // where the name was given, for duplicate names
    // Information pages only: the page list ("about") and the page's place
    // in it, from 1.
    std::string pageKind;
    int pageNumber = 0;
    int row = 1, column = 1, width = 0, height = 0;
    std::string characters;  // code page 437, width x height, row by row
    std::string attributes;  // one attribute byte per cell
};

// Parses one source; throws ImageSourceError naming `file` and the line.
ImageSource parseImageSource(std::string_view text, const std::string& file);

// The character stream, and the attribute stream of a blinking image:
// escaped runs with escape byte 0, where a run of 4 or more equal bytes, and
// any byte 0, becomes 0, count, value.
std::string packEscapedRuns(std::string_view bytes);

// The attribute stream: flagged runs, where a run of 2 or more becomes
// value + 128, count. Flagged runs cannot hold a value of 128 or more
// (blinking), so attributes with one are packed as escaped runs.
std::string packAttributes(std::string_view bytes);

// The whole packed image: header (palette flag 0) and the two streams.
std::string packImage(const ImageSource& image);

// The image catalogue: a header that declares every named image and, for
// each page kind, the indexed array of its pages ("aboutPages", page 1
// first), and the C++ file that defines them. Throws ImageSourceError for a
// name used twice.
struct ImageCatalogue {
    std::string header;
    std::string definitions;
};
ImageCatalogue generateCatalogue(const std::vector<ImageSource>& images);
