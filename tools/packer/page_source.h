// Information page sources. Every page shares one frame, which the packer
// draws, so a source holds only what is the page's own:
//
//     # comments, after a '#', and blank lines are allowed before "text:"
//     page: about 5             the page list and the page's place in it
//     label digits: 11          optional: the colour (on blue) of the digits
//                               of the page label "Page 5 of 15"
//     title row: 4              optional: the first title row, 3 unless given
//     title: HOW ARE ...        title lines, in order, none or more; the
//                               packer centres them and leaves a blank row
//     text:                     then the text rows, each |...| with exactly
//     |The point ...          |  75 characters between the bars (screen
//                               columns 4 to 78), from the row after the
//                               title's blank row (row 3 on a page without
//                               a title) down to row 21 at the latest
//
// Rows the text does not reach stay blank. A fault names the file and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image_packer.h"

constexpr int kPageTextWidth = 75;   // columns 4 to 78
constexpr int kPageFirstColumn = 4;  // of the text
constexpr int kPageFirstRow = 3;     // of the title or text
constexpr int kPageLastTextRow = 21;
constexpr int kPageTitleLeft = 3, kPageTitleRight = 78;  // where a centred title must fit

struct PageSource {
    std::string file;
    std::string kind;
    int number = 0;
    int pageLine = 0;
    int titleRow = kPageFirstRow;
    std::vector<std::string> titles;  // code page 437
    std::vector<std::string> text;    // code page 437, kPageTextWidth each
    int labelDigits = -1;             // foreground of the label's digits; -1: as the frame
    int firstTextRow() const { return titles.empty() ? titleRow : titleRow + static_cast<int>(titles.size()) + 1; }
};

// Does the source start (after comments) with "page:"?
bool isPageSource(std::string_view text);

// Parses one page source; throws ImageSourceError naming `file` and the line.
PageSource parsePageSource(std::string_view text, const std::string& file);

// The whole 80 x 25 page: the frame, the footer with "Page n of count", the
// centred title and the text. Named `kind`Page`n` and listed as that page.
ImageSource composePage(const PageSource& page, int pageCount);

// The column where a text of `length` centred on the screen starts.
constexpr int centredColumn(int length) { return 40 - length / 2; }
