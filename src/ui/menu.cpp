// The menu selector: a framed box with a title, the items and the scrolling
// help line; the arrow keys move a highlight bar, Enter or an exit key ends
// it, and the screen under the box comes back.
#include <algorithm>
#include <string>

#include "ksmtools.h"

namespace {

constexpr auto kHelpText = cp("Highlight a menu selection then press enter <──┘    ");
constexpr int kHelpTicksPerStep = 2;

// A space, the item and spaces up to `barWidth` characters: the bar's cells.
std::string barText(const std::string& item, int barWidth) {
    std::string text = " " + item;
    if (static_cast<int>(text.size()) < barWidth) text.append(barWidth - text.size(), ' ');
    return text;
}

}  // namespace

MenuResult runMenu(Toolkit& tk, const MenuStyle& style, const std::vector<std::string>& items, int selection) {
    Console& con = tk.console;
    const int row = style.row, column = style.column;
    MenuResult result;
    const int n = static_cast<int>(items.size());
    int longest = 0;
    for (const auto& item : items) longest = std::max(longest, static_cast<int>(item.size()));
    const int top = row - 3, left = column - 3, bottom = row + n + 2, right = column + longest + 2;

    if (style.protectFromFieldA) protectFromGlitter(tk, GlitterId::A, top, left, bottom, right);
    openBox(tk, top, left, bottom, right, BoxFrame::Solid);

    std::string separator;
    for (int i = 0; i < longest + 2; ++i) separator += cp("─");
    printAt(tk, row + n, column - 1, separator);
    printAt(tk, row - 1, column - 1, separator);
    const int titleLength = static_cast<int>(style.title.size());
    printAt(tk, row - 2, column + (longest - titleLength) / 2, style.title);

    startHelpLine(tk, longest, kHelpText, row + n + 1, column, tk.menuHelpAttribute, kHelpTicksPerStep);
    for (int i = 0; i < n; ++i) printAt(tk, row + i, column, items[i]);

    selection = std::clamp(selection, 1, std::max(n, 1));
    const int barWidth = longest + 2;

    // The mouse: a click on an item's bar chooses it, as the bar moved there
    // and Enter would; the wheel moves the bar as Up and Down do; the rest of
    // the box takes no clicks.
    // A click judged on an earlier screen may wait in the key buffer: only
    // one on the bars moves the bar, any other acts as its key alone.
    const Rect bars{row, column - 1, row + n - 1, column - 2 + barWidth};
    ClickTargets targets;
    targets.push_back(con.addClickTarget(Rect{top, left, bottom, right}, std::nullopt));
    for (int i = 0; i < n; ++i) {
        const Rect bar{row + i, bars.left, row + i, bars.right};
        targets.push_back(con.addClickTarget(bar, Key{KeyChar::Enter, Scan::Enter}));
    }
    const ConsoleHandle wheel = con.setWheelKeys(Key{0, Scan::Up}, Key{0, Scan::Down});

    Key key;
    do {
        con.setColour(Colour::Yellow, Colour::Blue);
        printAt(tk, row + selection - 1, column - 1, barText(items[selection - 1], barWidth));
        const int previous = selection;
        key = con.readKey();
        if (key.mouse == Mouse::Press && bars.contains(key.row, key.column)) selection = key.row - row + 1;
        if (key.scan == Scan::Up) --selection;
        if (key.scan == Scan::Down) ++selection;
        if (key.scan == Scan::Esc) key.ch = 0;
        if (key.ch == 0 && style.exitKeys.has(key.scan)) {
            result.exitKey = key.scan;
            break;
        }
        con.setColour(Colour::Yellow, Colour::Red);
        if (key.ch != KeyChar::Enter)
            printAt(tk, row + previous - 1, column - 1, barText(items[previous - 1], barWidth));
        if (selection < 1) selection = n;
        if (selection > n) selection = 1;
    } while (key.ch != KeyChar::Enter);

    stopHelpLine(tk);
    restoreWindow(tk);
    con.setColour(Colour::Yellow, Colour::Red);
    result.selection = selection;
    return result;
}
