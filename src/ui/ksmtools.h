// The screen toolkit every screen draws with: boxes and the window stack,
// the glitter fields and the scrolling help line that run from the tick, the
// menu selector, the input field editor, packed images and small helpers.
// All of it works on one Toolkit, which holds the console and the toolkit's
// own program-wide state.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "cp437.h"
#include "packed_format.h"

// A fixed 4096-byte store of saved screen rectangles, last in, first out.
struct WindowStack {
    static constexpr std::size_t kStoreBytes = 4096;
    std::array<uint8_t, kStoreBytes> store{};
    std::size_t used = 0;  // bytes taken by the entries below the top
};

enum class GlitterId { A, B };

struct GlitterField {
    Rect region;
    Rect protectedRect;  // persists across starts and stops; empty until set
    Rect alsoProtected;  // a second one, until the first is set again
    int background = 0;
    int step = 10;
    int advance = 3;  // step mod 7, or 1 when that is 0
    int reload = 0;   // ticks per pass - 1
    int countdown = 0;
    int phase = 0;
    int charIndex = 0;
    int colour = 0;
    bool active = false, busy = false, filling = false, erasing = false;
    TickHandle handler;  // the console tick handler while the field runs
};

struct HelpLine {
    std::string text;
    int width = 0, row = 1, column = 1;
    uint8_t attribute = 78;
    int reload = 0, countdown = 0, position = 0;
    bool active = false, busy = false;
    TickHandle handler;
};

// Its tick handlers point into it, so it stays where it was made.
struct Toolkit {
    explicit Toolkit(Console& console) : console(console) {}
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    Console& console;
    WindowStack windows;
    GlitterField glitterA, glitterB;
    HelpLine helpLine;
    uint8_t menuHelpAttribute = 78;     // colour of the menu's help line
    CellBuffer* imageTarget = nullptr;  // where packed images draw; null = the screen
};

// Boxes and the window stack. A box in the current colour: a frame of full
// and half blocks round a blank inside, or all blank on black (the colour
// then yellow on red).
enum class BoxStyle { SolidFrame, Blank };
void drawBox(Toolkit& tk, int top, int left, int bottom, int right, BoxStyle style);
void saveWindow(Toolkit& tk, int top, int left, int bottom, int right);
void restoreWindow(Toolkit& tk);
// The rectangle saved, yellow on red, and a solid frame one column inside
// its sides when framed.
enum class BoxFrame { None, Solid };
void openBox(Toolkit& tk, int top, int left, int bottom, int right, BoxFrame frame);

// Glitter fields.
GlitterField& glitterField(Toolkit& tk, GlitterId id);
void startGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right, int background, int step,
                  int ticksPerPass);
void protectFromGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right);
// Protects a second rectangle besides it (the reason under a dialog), until
// protectFromGlitter is called again.
void alsoProtectFromGlitter(Toolkit& tk, GlitterId id, const Rect& rect);
void stopGlitter(Toolkit& tk, GlitterId id);
void stopAllEffects(Toolkit& tk);

// The scrolling help line.
void startHelpLine(Toolkit& tk, int width, std::string_view text, int row, int column, uint8_t attribute,
                   int ticksPerStep);
void stopHelpLine(Toolkit& tk);

// The keys besides Enter that end a menu or a field, by their scan codes
// (`{Scan::Esc, Scan::F3}`).
class ExitKeys {
public:
    constexpr ExitKeys(std::initializer_list<uint8_t> scanCodes) {
        for (uint8_t scan : scanCodes) bits_[scan / 64] |= uint64_t{1} << (scan % 64);
    }
    constexpr bool has(int scanCode) const {
        return scanCode >= 0 && scanCode < 256 && (bits_[scanCode / 64] >> (scanCode % 64) & 1) != 0;
    }

private:
    std::array<uint64_t, 4> bits_{};
};
inline constexpr ExitKeys kEscOnly{Scan::Esc};

// The menu selector. exitKey is 0 for Enter, else the scan code that ended it.
struct MenuResult {
    int selection = 1;
    int exitKey = 0;
};
// How a menu box stands, given by each call: the title on its top line, the
// row and column of its first item, whether the box becomes glitter field
// A's protected rectangle (not where another field's protection already
// covers it), and the keys that end it besides Enter.
struct MenuStyle {
    std::string_view title;
    int row = 0, column = 0;
    bool protectFromFieldA = true;
    ExitKeys exitKeys = kEscOnly;
};
MenuResult runMenu(Toolkit& tk, const MenuStyle& style, const std::vector<std::string>& items, int selection);
// The texts of a menu's entries in their order, from any table of entries
// that each have a text.
template <class Entries>
std::vector<std::string> entryTexts(const Entries& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.emplace_back(entry.text);
    return texts;
}

// The input field editor. A number of the field's width, or one of the two
// four-place pictures whose separator is typed for the user (1:05, 5'10).
enum class FieldKind { Number, MinutesSeconds, FeetInches };
struct FieldResult {
    std::string value;
    int width = 0;
    int exitKey = 0;
};
FieldResult editField(Toolkit& tk, std::string value, int width, FieldKind kind, const ExitKeys& exitKeys);

// The mouse: clicks on a box's key legends act as their keys.
using ClickTargets = std::vector<ConsoleHandle>;
// The key a legend's name in angle brackets stands for ("Esc", "PgDn", "F3",
// "R", an arrow), if any.
std::optional<Key> legendKey(std::string_view name);
// The box over `area` swallows the clicks on it, but for its key legends as
// they stand on the screen now; until the targets go.
[[nodiscard]] ClickTargets clickableBox(Toolkit& tk, Rect area);
// The key legends in `area` alone, added to `targets`.
void addLegendTargets(Toolkit& tk, Rect area, ClickTargets& targets);

// Small helpers.
void printAt(Toolkit& tk, int row, int column, std::string_view text);
void printCentred(Toolkit& tk, int row, std::string_view text);
void blankScreen(Toolkit& tk);
void flushKeys(Toolkit& tk);
std::string waitAnyKey(Toolkit& tk);
void printTableHeadings(Toolkit& tk, std::string_view first, std::string_view second, std::string_view third);
void showEmblemPanel(Toolkit& tk, int row, int column, bool glittering);

// The standard beep for a refused key.
void beep(Toolkit& tk);

// Packed screen images: the byte format of the program's fixed screens.
struct DecodedImage {
    int row = 1, column = 1, width = 0, height = 0;
    std::vector<ScreenCell> cells;  // row by row
};
DecodedImage decodePackedImage(PackedImage image);
// Draws with the top-left cell at (row, column); 0 means the stored value.
void drawPackedImage(Toolkit& tk, PackedImage image, int row, int column);
void setImageTarget(Toolkit& tk, CellBuffer* target);

// The information page viewers: run until Esc and return with the screen
// blank (white on black) and yellow on red as the current colour.
void showAboutPages(Toolkit& tk);
void showExercisePages(Toolkit& tk);
// The viewer over any page list, page 1 first.
void showPages(Toolkit& tk, std::span<const PackedImage> pages);
// The two transitions from a page built off the screen, with the pause
// after each step.
void openPageFromCentre(Toolkit& tk, const CellBuffer& page);
void closePageFromEdges(Toolkit& tk, const CellBuffer& page);
