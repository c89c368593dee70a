// The screen toolkit every screen draws with: boxes and the window stack,
// the glitter fields and the scrolling help line that run from the tick, the
// menu selector, the input field editor, packed images and small helpers.
// All of it works on one Toolkit, which holds the console and the toolkit's
// own program-wide state.
#pragma once

#include <array>
#include <cstdint>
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

// Boxes and the window stack.
void drawBox(Toolkit& tk, int top, int left, int bottom, int right, int style);
void saveWindow(Toolkit& tk, int top, int left, int bottom, int right);
void restoreWindow(Toolkit& tk);
void openBox(Toolkit& tk, int top, int left, int bottom, int right, int framed);

// Glitter fields.
GlitterField& glitterField(Toolkit& tk, GlitterId id);
void startGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right, int background, int step,
                  int ticksPerPass);
void protectFromGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right);
void stopGlitter(Toolkit& tk, GlitterId id);
void stopAllEffects(Toolkit& tk);

// The scrolling help line.
void startHelpLine(Toolkit& tk, int width, std::string_view text, int row, int column, uint8_t attribute,
                   int ticksPerStep);
void stopHelpLine(Toolkit& tk);

// The menu selector. exitKey is 0 for Enter, else the scan code that ended it.
struct MenuResult {
    int selection = 1;
    int exitKey = 0;
};
// What a menu box shows besides its items, given by each call: the title
// on its top line, and whether the box becomes glitter field A's protected
// rectangle (not where another field's protection already covers it).
struct MenuStyle {
    std::string_view title;
    bool protectFromFieldA = true;
};
MenuResult runMenu(Toolkit& tk, const MenuStyle& style, const std::vector<std::string>& items, int row, int column,
                   int selection, std::string_view exitKeys);
// The texts of a menu's entries in their order, from any table of entries
// that each have a text.
template <class Entries>
std::vector<std::string> entryTexts(const Entries& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.emplace_back(entry.text);
    return texts;
}

// The input field editor. Kinds: 21 number, 31 minutes:seconds, 32 feet'inches.
namespace FieldKind {
constexpr int Number = 21, MinutesSeconds = 31, FeetInches = 32;
}
struct FieldResult {
    std::string value;
    int width = 0;
    int exitKey = 0;
};
FieldResult editField(Toolkit& tk, std::string value, int width, int kind, std::string_view exitKeys);

// Does the exit-key list (":1:73:") hold this scan code?
bool exitKeyListHas(std::string_view exitKeys, int scanCode);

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
