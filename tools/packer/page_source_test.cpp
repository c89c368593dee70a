// Information page sources: the frame the packer draws around every page,
// the title and text placement, the faults a source can have, and the page
// arrays of the catalogue.
#include "page_source.h"

#include <gtest/gtest.h>

#include "cp437.h"

namespace {

// Runs page sources held as strings through parsePageSource and composePage and reads the
// resulting 80 x 25 grid back cell by cell; composed pages then go on to generateCatalogue. The
// helpers build text rows of the exact width, and look up characters and attributes by 1-based row
// and column. Fault cases catch ImageSourceError and compare its line and message. A row's text
// may have at most 75 bytes, since its padding is an unsigned difference.
std::string row75(const std::string& text) { return "|" + text + std::string(75 - text.size(), ' ') + "|\n"; }

std::string repeatRow(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += row75(text);
    return out;
}

const std::string kSource =
    "# a test page\n"
    "page: about 2\n"
    "label digits: 11\n"
    "title: FIRST TITLE LINE\n"
    "title: SECOND\n"
    "text:\n" +
    row75("First row of text.") + row75("") + row75("   Indented, after a blank row.");

// The text of a composed page at (row, column), as UTF-8.
std::string textAt(const ImageSource& page, int row, int column, int length) {
    // The grid holds one code page 437 byte per cell, so `length` counts cells, not UTF-8 bytes.
    // Row 23, column 62 is offset 22 * 80 + 61 = 1821.
    return cp437::toUtf8(page.characters.substr((row - 1) * 80 + column - 1, length));
}

uint8_t attributeAt(const ImageSource& page, int row, int column) {
    return static_cast<uint8_t>(page.attributes[(row - 1) * 80 + column - 1]);
}

}  // namespace

TEST(PageSource, ThePageSitsInTheSharedFrame) {
    ASSERT_TRUE(isPageSource(kSource));
    ImageSource page = composePage(parsePageSource(kSource, "p.txt"), 3);
    EXPECT_EQ(page.name, "aboutPage2");
    EXPECT_EQ(page.pageKind, "about");
    EXPECT_EQ(page.pageNumber, 2);
    EXPECT_EQ(page.nameLine, 2);
    ASSERT_EQ(page.characters.size(), 2000u);

    EXPECT_EQ(textAt(page, 1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(textAt(page, 25, 1, 80), std::string(80, ' '));
    // The two opening characters are columns 1 and 2, the loop adds columns 3 to 78, and the "█ "
    // in the comparisons supplies 79 and 80. Column 61 is the bar that parts the key help from the
    // page label.
    std::string top = " █", footTop = " █", footBottom = " █";
    for (int c = 3; c <= 78; ++c) {
        top += "▀";
        footTop += c == 61 ? "█" : "▀";
        footBottom += c == 61 ? "█" : "▄";
    }
    EXPECT_EQ(textAt(page, 2, 1, 80), top + "█ ");
    EXPECT_EQ(textAt(page, 22, 1, 80), footTop + "█ ");
    EXPECT_EQ(textAt(page, 24, 1, 80), footBottom + "█ ");
    EXPECT_EQ(textAt(page, 23, 1, 80),
              " █ <ESC>=Main Menu  <PgUp>=Previous Page  <PgDn>=Next Page  █  Page 2 of 3    █ ");
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(textAt(page, r, 2, 1) + textAt(page, r, 79, 1), "██") << r;

    // Title lines centred by the program's rule, one blank row, then the text.
    EXPECT_EQ(textAt(page, 3, 32, 16), "FIRST TITLE LINE");
    // The start column is 40 less half the length: 40 - 6 / 2 = 37 here, and 40 - 16 / 2 = 32 for
    // the line above.
    EXPECT_EQ(textAt(page, 4, 37, 6), "SECOND");
    EXPECT_EQ(textAt(page, 5, 3, 76), std::string(76, ' '));
    // Title row 3, two title lines and one blank row put the text on row 6. Reading from column 3
    // also covers the blank between the frame and the text's first column, 4.
    EXPECT_EQ(textAt(page, 6, 3, 20), " First row of text. ");
    EXPECT_EQ(textAt(page, 8, 4, 33), "   Indented, after a blank row.  ");
    EXPECT_EQ(textAt(page, 9, 3, 76), std::string(76, ' '));

    // Bright white on blue everywhere but the label's digits.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // The label starts at column 62 with two blanks, so "Page " fills 64 to 68, the page
            // number stands at 69 and the count at 74. Digit colour 11 on blue gives 0x1B.
            bool digit = r == 23 && (c == 69 || c == 74);
            EXPECT_EQ(attributeAt(page, r, c), digit ? 0x1B : 0x1F) << r << "," << c;
        }
}

TEST(PageSource, TheTitleRowAndAPageWithoutTitle) {
    std::string source = kSource;
    // The line is replaced, not added, so this source has the new title row and loses its label
    // colour. The 16 is the length of "label digits: 11".
    source.replace(source.find("label digits: 11"), 16, "title row: 4");
    PageSource lower = parsePageSource(source, "p.txt");
    // Row 4 plus two title lines plus the blank row is 7.
    EXPECT_EQ(lower.firstTextRow(), 7);
    ImageSource page = composePage(lower, 15);
    EXPECT_EQ(textAt(page, 4, 32, 16), "FIRST TITLE LINE");
    // The label field stays 17 cells wide, columns 62 to 78: the second digit of the count uses up
    // one of the trailing blanks.
    EXPECT_EQ(textAt(page, 23, 62, 17), "  Page 2 of 15   ");
    EXPECT_EQ(attributeAt(page, 23, 69), 0x1F);  // no label colour given

    // Without a title no blank row is set aside, and the text begins on row 3 itself.
    std::string untitled = "page: exercise 2\ntext:\n" + row75("At the top.");
    page = composePage(parsePageSource(untitled, "p.txt"), 16);
    EXPECT_EQ(page.name, "exercisePage2");
    EXPECT_EQ(textAt(page, 3, 4, 11), "At the top.");
}

TEST(PageSource, AFaultyPageNamesItsFileAndLine) {
    std::string full = "page: about 1\ntext:\n" + repeatRow("row", 19);  // rows 3 to 21
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string message;
    };
    // Each source has one fault, and `line` is its 1-based line in that source. row75 pads by
    // bytes, so the row with the three-byte apostrophe has only 73 characters; the message
    // expected shows that the foreign character must be reported before the width.
    const Case cases[] = {
        {"character outside code page 437", "page: about 1\ntext:\n" + row75("It’s"), 3,
         "U+2019 is not in code page 437 (column 3)"},
        {"title outside code page 437", "page: about 1\ntitle: PAGE – ONE\ntext:\n", 2, "not in code page 437"},
        {"row too wide", "page: about 1\ntext:\n|" + std::string(76, 'x') + "|\n", 3, "must be 75 wide"},
        {"row too narrow", "page: about 1\ntext:\n|short|\n", 3, "must be 75 wide"},
        {"row without bars", "page: about 1\ntext:\nloose prose\n", 3, "between bars"},
        {"text past row 21", full + row75("row 22"), 22, "this would be row 22"},
        {"titled text past row 21", kSource + repeatRow("more", 14), 23, "this would be row 22"},
        {"title too long", "page: about 1\ntitle: " + std::string(76, 'T') + "\ntext:\n", 2,
         "must fit columns 3 to 78"},
        {"empty title", "page: about 1\ntitle:\ntext:\n", 2, "empty"},
        {"no page line", "title: X\ntext:\n", 1, "no \"page:\" given"},
        {"page twice", "page: about 1\npage: about 2\ntext:\n", 2, "given twice"},
        {"page without number", "page: about\ntext:\n", 1, "page: KIND NUMBER"},
        {"page zero", "page: about 0\ntext:\n", 1, "page: KIND NUMBER"},
        {"no text", "page: about 1\ntitle: X\n", 2, "no \"text:\" given"},
        {"title row without title", "page: about 1\ntitle row: 4\ntext:\n", 2, "without a title"},
        {"blank line inside the text", "page: about 1\ntext:\n" + row75("a") + "\n" + row75("b"), 4, "blank line"},
        {"label colour", "page: about 1\nlabel digits: 27\ntext:\n", 2, "0 to 15"},
        {"unknown line", "page: about 1\nsubtitle: X\ntext:\n", 2, "unknown line"},
    };
    for (const Case& c : cases) {
        try {
            parsePageSource(c.text, "assets/images/pages/p.txt");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ImageSourceError& e) {
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the message opens with the file and line.
            EXPECT_EQ(std::string(e.what()).rfind("assets/images/pages/p.txt:" + std::to_string(c.line) + ": ", 0), 0u)
                << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Trailing blank lines after the last row are fine.
    EXPECT_EQ(parsePageSource("page: about 1\ntext:\n" + row75("a") + "\n\n", "p.txt").text.size(), 1u);
}

TEST(ImageCatalogue, PagesBecomeIndexedArraysInPageOrder) {
    // Both kinds are composed with a count of 2, yet exercisePages must come out with one element:
    // the array size follows the pages handed to the catalogue, not the count in the footer.
    auto page = [](const std::string& kind, int n, const std::string& file) {
        std::string text = "page: " + kind + " " + std::to_string(n) + "\ntext:\n";
        return composePage(parsePageSource(text, file), 2);
    };
    ImageSource named = parseImageSource(
        "name: oneImage\nposition: 1, 1\nsize: 1 x 1\ncolour Y = 14 on 4\n"
        "characters:\n|x|\ncolours: Y\n",
        "one.txt");
    // Page 2 comes before page 1, with a plain image and another kind between them, so the order
    // of the input cannot pass for page order.
    ImageCatalogue c = generateCatalogue(
        {page("about", 2, "a2.txt"), named, page("exercise", 1, "e1.txt"), page("about", 1, "a1.txt")});
    EXPECT_NE(c.header.find("extern const PackedImage oneImage;"), std::string::npos);
    EXPECT_NE(c.header.find("extern const PackedImage aboutPages[2];"), std::string::npos);
    EXPECT_NE(c.header.find("extern const PackedImage exercisePages[1];"), std::string::npos);
    EXPECT_EQ(c.header.find("aboutPage1"), std::string::npos);  // pages only through their array
    std::size_t first = c.definitions.find("{aboutPage1Bytes, sizeof aboutPage1Bytes}");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, c.definitions.find("{aboutPage2Bytes, sizeof aboutPage2Bytes}"));

    try {
        // The gap is reported against the page after it, as page 2 has no file to name.
        generateCatalogue({page("about", 1, "a1.txt"), page("about", 3, "a3.txt")});
        ADD_FAILURE() << "a missing page was accepted";
    } catch (const ImageSourceError& e) {
        EXPECT_EQ(std::string(e.what()), "a3.txt:1: about page 2 has no source, so about page 3 cannot follow");
    }
    try {
        // The later source is the one at fault, and the message also names the file that gave the
        // page first.
        generateCatalogue({page("about", 1, "a1.txt"), page("about", 1, "again.txt")});
        ADD_FAILURE() << "a page given twice was accepted";
    } catch (const ImageSourceError& e) {
        EXPECT_EQ(std::string(e.what()), "again.txt:1: about page 1 is also given by a1.txt");
    }
}
