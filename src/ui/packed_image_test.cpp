// The packed image decoder (every stream method, the palette, damaged bytes),
// the renderer's targets and positions, and the program's own images.
#include <gtest/gtest.h>

#include "cp437.h"
#include "golden.h"
#include "headless_console.h"
#include "images.h"
#include "ksmtools.h"
#include "screen_text.h"

namespace {

using Bytes = std::vector<int>;

// Each int is narrowed to one char, so values from 128 to 255 can be listed plainly; the decoder
// casts them back to unsigned. push_back keeps zero bytes, which a C string would end at.
std::string bytes(const Bytes& values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A stream: method, little-endian length, data.
Bytes stream(int method, const Bytes& data) {
    // Six data bytes give method, 6, 0 and then the data; decodeStream puts the length together
    // again as low | high << 8. The method number is passed through unchecked, so tests can try
    // several.
    Bytes out{method, static_cast<int>(data.size() & 0xFF), static_cast<int>(data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A 3 x 2 image at (4, 5), no palette.
std::string image(const Bytes& characters, const Bytes& attributes) {
    // Row, column, width, height and palette flag, in the order the decoder reads them. Six cells
    // are wanted from each stream. An empty `attributes` ends the image after the character
    // stream, so no attribute decodes.
    Bytes all{4, 5, 3, 2, 0};
    all.insert(all.end(), characters.begin(), characters.end());
    all.insert(all.end(), attributes.begin(), attributes.end());
    return bytes(all);
}

// Cells come out row by row, so a 3 x 2 image reads as its top three characters followed by its
// bottom three. Zero bytes stay in the string and count in comparisons.
std::string charactersOf(const DecodedImage& d) {
    std::string out;
    for (const ScreenCell& c : d.cells) out.push_back(static_cast<char>(c.ch));
    return out;
}

// Attributes widen to int here so that they compare directly with the literal lists.
Bytes attributesOf(const DecodedImage& d) {
    Bytes out;
    for (const ScreenCell& c : d.cells) out.push_back(c.attr);
    return out;
}

// Taken as unsigned because the block lies above 127 in the code page, where a plain char may be
// negative and would not match ScreenCell::ch.
const uint8_t kFullBlock = static_cast<uint8_t>(std::string_view(cp("█"))[0]);

// One flagged run: 135 is the flag 128 plus the value 7, and the count 6 covers all six cells.
const Bytes kPlainAttributes = stream(1, {7 + 128, 6});

}  // namespace

// Methods 2, 3 and 5 all reach the escaped-run decoder, and the high byte of the escape word, not
// the method number, decides whether the escape is one byte or two.
TEST(PackedImageDecoder, DecodesEveryCharacterStreamMethod) {
    struct Case {
        const char* what;
        Bytes stream;
        std::string expected;
    };
    // In the first two-byte case 0xFE before 'a' is a literal, because 0x1B does not follow; 0xFE
    // 0x1B 3 'z' is a run of three, and a lone 0x1B is a literal again. That makes six cells, so
    // the final 'b' is never read. Expected strings holding a zero are built with a length of 6,
    // and "\xFE" is split off so that the 'a' after it is not taken as another hex digit.
    const Case cases[] = {
        {"stored", stream(0, {'a', 'b', 'c', 'd', 'e', 'f'}), "abcdef"},
        {"flagged runs", stream(1, {'a', 'b' + 128, 4, 'c'}), "abbbbc"},
        {"flagged run of count 0", stream(1, {'a', 'z' + 128, 0, 'b' + 128, 5}), "abbbbb"},
        {"escape byte 0", stream(2, {0, 0, 'a', 0, 3, 'x', 0, 0, 'q', 'b', 'c'}), "axxxbc"},
        {"escape byte 0 carries a zero byte", stream(2, {0, 0, 'a', 0, 1, 0, 'b', 'c', 'd', 'e'}),
         std::string("a\0bcde", 6)},
        {"escape byte 0xFF", stream(2, {0xFF, 0, 'a', 0xFF, 4, 'y', 0, 'b'}), std::string("ayyyy\0", 6)},
        {"two-byte escape", stream(3, {0xFE, 0x1B, 0xFE, 'a', 0xFE, 0x1B, 3, 'z', 0x1B, 'b'}),
         std::string("\xFE"
                     "azzz\x1B",
                     6)},
        {"two-byte escape of count 0", stream(5, {0xFE, 0x1B, 0xFE, 0x1B, 0, 'q', 'a', 'b', 'c', 'd', 'e', 'f'}),
         "abcdef"},
    };
    // The attribute stream sits behind the character stream, so checking it too shows that the
    // position moves on by the packed length even when decoding stops early with bytes left over.
    for (const Case& c : cases) {
        DecodedImage d = decodePackedImage(image(c.stream, kPlainAttributes));
        EXPECT_EQ(charactersOf(d), c.expected) << c.what;
        EXPECT_EQ(attributesOf(d), Bytes(6, 7)) << c.what;
    }
}

// The image is deliberately not square and its row and column differ, so a mix-up between any two
// header fields fails.
TEST(PackedImageDecoder, ReadsTheHeaderAndTheAttributeStream) {
    DecodedImage d = decodePackedImage(
        image(stream(0, {'a', 'b', 'c', 'd', 'e', 'f'}), stream(1, {78, 30 + 128, 3, 9 + 128, 0, 127 + 128, 2})));
    EXPECT_EQ(d.row, 4);
    EXPECT_EQ(d.column, 5);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    // 78 is a literal, 30 + 128 with 3 gives three 30s, 9 + 128 with 0 gives nothing, and 127 +
    // 128 = 255, the highest flagged byte, gives two 127s: 1 + 3 + 0 + 2 = 6 cells.
    EXPECT_EQ(attributesOf(d), (Bytes{78, 30, 30, 30, 127, 127}));
    // A blinking attribute needs a method other than flagged runs.
    d = decodePackedImage(image(stream(0, {'a', 'b', 'c', 'd', 'e', 'f'}), stream(2, {0, 0, 0, 6, 206})));
    // After the escape word 0, 0 the bytes 0, 6, 206 are escape, count and value, so 206 fills all
    // six cells.
    EXPECT_EQ(attributesOf(d), Bytes(6, 206));
}

// The image is built by hand because image() writes a palette flag of 0. The palette bytes must
// come between the header and the first stream.
TEST(PackedImageDecoder, MapsAttributeCodesThroughThePalette) {
    Bytes all{1, 1, 3, 2, 1};
    for (int i = 1; i <= 20; ++i) all.push_back(200 + i);  // code i -> 200 + i
    for (int v : stream(0, {'a', 'b', 'c', 'd', 'e', 'f'})) all.push_back(v);
    for (int v : stream(0, {1, 20, 0, 21, 7, 20})) all.push_back(v);
    DecodedImage d = decodePackedImage(bytes(all));
    EXPECT_EQ(charactersOf(d), "abcdef");
    // Codes count from 1, so 1 takes the first entry (201) and 20 the last (220). 0 and 21 lie
    // just outside the palette and pass through unchanged.
    EXPECT_EQ(attributesOf(d), (Bytes{201, 220, 0, 21, 207, 220}));
}

// A damaged image still gets its full width x height cells, since they are assigned blank before
// the decoded bytes are copied in.
TEST(PackedImageDecoder, DamagedBytesDecodeWhatIsThereAndLeaveTheRestBlank) {
    const ScreenCell blank{};
    struct Case {
        const char* what;
        std::string bytes;
        std::string characters;  // the cells that decode; the rest stay blank
    };
    // The run of 200 is capped at six cells. The length 0xFFFF is cut to the three bytes present,
    // which leaves nothing for the attributes. An escape needs both count and value, so one
    // without its value adds nothing. A palette of two bytes uses up the image, so both streams
    // come out empty.
    const Case cases[] = {
        {"overrunning stream", image(stream(2, {0, 0, 0, 200, 'x', 'y'}), stream(1, {7 + 128, 250})), "xxxxxx"},
        {"underrunning stream", image(stream(0, {'a', 'b'}), stream(1, {7 + 128, 2})), "ab"},
        {"packed length past the end", bytes({4, 5, 3, 2, 0, 0, 0xFF, 0xFF, 'a', 'b', 'c'}), "abc"},
        {"run cut after its flag", image(stream(1, {'a', 'b' + 128}), {}), "a"},
        {"escape cut after its count", image(stream(2, {0, 0, 'a', 0, 3}), {}), "a"},
        {"escape word cut", image(stream(2, {0}), {}), ""},
        {"header only", bytes({4, 5, 3, 2, 0}), ""},
        {"palette cut short", bytes({4, 5, 3, 2, 1, 9, 9}), ""},
    };
    for (const Case& c : cases) {
        DecodedImage d = decodePackedImage(c.bytes);
        // This has to be an ASSERT, because the loop below indexes six cells.
        ASSERT_EQ(d.cells.size(), 6u) << c.what;
        for (std::size_t i = 0; i < 6; ++i) {
            // Only the character is compared for decoded cells, as several cases have no
            // attributes for them. Every later cell must be blank in both parts, so no case may
            // supply more attributes than characters within the six cells.
            if (i < c.characters.size())
                EXPECT_EQ(d.cells[i].ch, static_cast<uint8_t>(c.characters[i])) << c.what << " cell " << i;
            else
                EXPECT_EQ(d.cells[i], blank) << c.what << " cell " << i;
        }
    }
    // Too short for a header: nothing at all.
    EXPECT_TRUE(decodePackedImage(bytes({4, 5, 3})).cells.empty());
    // With no header to read, the result keeps its defaults, and a width of 0 makes the renderer's
    // loops do nothing.
    EXPECT_EQ(decodePackedImage("").width, 0);
}

// The screen is cleared in one colour and another is then set, so a draw that used or changed the
// current colour would show up in the checks.
TEST(PackedImageRenderer, DrawsAtTheStoredOrTheGivenPlaceWithoutTouchingCursorOrColour) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    h.console.setColour(Colour::White, Colour::Black);
    h.console.clearScreen();
    h.console.setColour(Colour::Yellow, Colour::Red);
    h.console.moveCursor(10, 20);
    const std::string img = image(stream(0, {'a', 'b', 'c', 'd', 'e', 'f'}), stream(1, {78 + 128, 6}));

    // 0 means "use the stored coordinate", separately for row and column; screen positions start
    // at 1, so 0 is free for this.
    drawPackedImage(tk, img, 0, 0);
    EXPECT_EQ(screenTextUtf8(h.console, 4, 5, 3), "abc");
    EXPECT_EQ(screenTextUtf8(h.console, 5, 5, 3), "def");
    // The last cell, offset by one row and two columns from (4, 5), lands at (5, 7). Its
    // right-hand neighbour must still be a cleared cell.
    EXPECT_EQ(h.console.cellAt(5, 7), (ScreenCell{'f', 78}));
    EXPECT_EQ(h.console.cellAt(5, 8), (ScreenCell{' ', 7}));

    drawPackedImage(tk, img, 20, 0);  // given row, stored column
    EXPECT_EQ(screenTextUtf8(h.console, 21, 5, 3), "def");
    drawPackedImage(tk, img, 0, 70);  // stored row, given column
    EXPECT_EQ(screenTextUtf8(h.console, 4, 70, 3), "abc");
    // Cells that would fall off the screen are dropped.
    drawPackedImage(tk, img, 25, 79);
    // Only 'a' and 'b' fit, in columns 79 and 80; 'c' would need column 81 and the second line row
    // 26.
    EXPECT_EQ(screenTextUtf8(h.console, 25, 79, 2), "ab");

    EXPECT_EQ(h.console.cursorRow(), 10);
    EXPECT_EQ(h.console.cursorColumn(), 20);
    EXPECT_EQ(h.console.foreground(), Colour::Yellow);
    EXPECT_EQ(h.console.background(), Colour::Red);

    // An empty image draws nothing.
    CellArray before = h.console.cells();
    // The first image has no header and the second has one with zero width and height; neither
    // yields a cell to draw.
    drawPackedImage(tk, "", 1, 1);
    drawPackedImage(tk, bytes({1, 1, 0, 0, 0}), 1, 1);
    EXPECT_EQ(h.console.cells(), before);
}

TEST(PackedImageRenderer, ABufferTargetLeavesTheScreenUnchanged) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    CellArray before = h.console.cells();
    CellBuffer buffer;
    setImageTarget(tk, &buffer);
    drawPackedImage(tk, titleImage, 0, 0);
    EXPECT_EQ(h.console.cells(), before);
    // The title starts at (3, 6) and is 69 x 19, so its far corner is row 3 + 18 = 21, column 6 +
    // 68 = 74. The cell just above the start must stay blank.
    EXPECT_EQ(buffer.at(3, 6), (ScreenCell{kFullBlock, 78}));
    EXPECT_EQ(buffer.at(21, 74).ch, kFullBlock);
    EXPECT_EQ(buffer.at(2, 6), ScreenCell{});

    setImageTarget(tk, nullptr);
    drawPackedImage(tk, titleImage, 0, 0);
    // Buffer and screen must agree cell for cell, including outside the image, so the two targets
    // place and clip it alike.
    for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenColumns; ++c) ASSERT_EQ(h.console.cellAt(r, c), buffer.at(r, c)) << r << "," << c;
}

TEST(ProgramImages, TheTitleImageIsYellowOnRedThroughout) {
    DecodedImage d = decodePackedImage(titleImage);
    EXPECT_EQ(d.row, 3);
    EXPECT_EQ(d.column, 6);
    ASSERT_EQ(d.cells.size(), 69u * 19u);
    // 69 x 19 = 1311 cells. 78 is 4 x 16 + 14: red background, yellow foreground.
    EXPECT_EQ(attributesOf(d), Bytes(1311, 78));
}

TEST(ProgramImages, TheEmblemPanelDrawnBesideTheMenuCoversRows2To22Columns41To74) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    const ScreenCell marker{'.', 0x70};
    // The marker is written straight into the cells, so any cell the draw touches differs from it,
    // provided the image holds no such cell itself.
    h.console.cells().fill(marker);
    drawPackedImage(tk, emblemPanelImage, 2, 41);
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            // 21 rows by 34 columns. Checking both ways catches cells missed inside the panel as
            // well as cells written outside it.
            bool inside = r >= 2 && r <= 22 && c >= 41 && c <= 74;
            ASSERT_EQ(h.console.cellAt(r, c) != marker, inside) << r << "," << c;
        }
    }
    const uint8_t edge = makeAttribute(Colour::LightBlue, Colour::Black);
    const uint8_t name = makeAttribute(Colour::BrightWhite, Colour::Blue);
    const uint8_t emblem = makeAttribute(Colour::White, Colour::Red);
    EXPECT_EQ(screenTextUtf8(h.console, 2, 41, 34), "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄");
    EXPECT_EQ(screenTextUtf8(h.console, 5, 41, 34), "██████████████████████████████████");
    EXPECT_EQ(screenTextUtf8(h.console, 22, 41, 34), "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(screenTextUtf8(h.console, 3, 42, 32), "            BRANDELL            ");
    EXPECT_EQ(screenTextUtf8(h.console, 4, 42, 32), "         ORVANE PROGRAM         ");
    EXPECT_EQ(h.console.cellAt(2, 41).attr, edge);
    EXPECT_EQ(h.console.cellAt(13, 74), (ScreenCell{kFullBlock, edge}));
    EXPECT_EQ(h.console.cellAt(3, 42).attr, name);
    EXPECT_EQ(h.console.cellAt(4, 73).attr, name);
    // The inner area, without the side columns 41 and 74 and below the names, may hold only blanks
    // and half or full blocks.
    for (int r = 6; r <= 21; ++r)
        for (int c = 42; c <= 73; ++c) {
            ASSERT_EQ(h.console.cellAt(r, c).attr, emblem) << r << "," << c;
            ASSERT_NE(std::string_view(cp(" ▄▀█")).find(static_cast<char>(h.console.cellAt(r, c).ch)),
                      std::string_view::npos);
        }
}

TEST(ProgramImages, TextsSitWhereTheScreensExpectThem) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    struct Text {
        int row, column;
        const char* text;
    };
    drawPackedImage(tk, computeScoresFrameImage, 4, 20);
    // The text is converted to the code page before it is measured: a block takes several bytes in
    // UTF-8 but one cell on screen.
    for (const Text& t :
         {Text{5, 35, "COMPUTE SCORES"}, Text{6, 24, "[LIMITS]"}, Text{7, 39, "GENDER"}, Text{10, 25, "EVENT"},
          Text{22, 51, "TOTAL:"}, Text{16, 41, "'"}, Text{16, 44, "\""}, Text{20, 41, ":"}, Text{20, 22, "SHUTTLE-RUN"},
          Text{4, 20, "█▀"}, Text{23, 63, "▄█"}, Text{13, 35, "█"}, Text{13, 49, "█"}, Text{13, 64, "█"}})
        EXPECT_EQ(screenTextUtf8(h.console, t.row, t.column, static_cast<int>(cp437::fromUtf8(t.text).size())), t.text)
            << t.text;
    EXPECT_EQ(h.console.cellAt(23, 64).attr, 78);

    // Drawn over the previous image without clearing, so the checks look only at cells this image
    // writes. These texts are plain ASCII, so their byte length is also their width.
    drawPackedImage(tk, closingImage, 0, 0);
    for (const Text& t : {Text{5, 22, "THIS COMPUTER PROGRAM WAS WRITTEN BY"},
                          Text{11, 20, "IF YOU ENCOUNTER PROBLEMS WHILE USING THE"},
                          Text{12, 26, "PROGRAM PLEASE CONTACT ME AT:"}, Text{14, 28, "Orvane Program Software Team"},
                          Text{17, 28, "(555) 010-0142"}, Text{20, 33, "(PRESS ANY KEY)"}})
        EXPECT_EQ(screenTextUtf8(h.console, t.row, t.column, static_cast<int>(std::string_view(t.text).size())), t.text)
            << t.text;
}

TEST(ProgramImages, TheTitleScreenOnAClearedScreen) {
    HeadlessConsole h;
    Toolkit tk(h.console);
    // Clearing in a fixed colour gives the cells around the image a known content before the whole
    // screen is compared.
    h.console.setColour(Colour::White, Colour::Black);
    h.console.clearScreen();
    drawPackedImage(tk, titleImage, 0, 0);
    EXPECT_TRUE(matchesGolden(h.console, "title_image.txt"));
}
