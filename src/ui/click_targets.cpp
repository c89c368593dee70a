// The mouse on the screens: a box claims the clicks on it, and each key
// legend drawn in it ("<Esc>=Main Menu", "<R>=Retry", "<ESC> When Done")
// becomes a click target for the key it names, read off the screen as drawn.
#include <optional>
#include <string_view>

#include "ksmtools.h"

namespace {

constexpr std::size_t kLongestKeyName = 5;  // "Enter"
// Box-drawing and block characters end a legend: they are a frame.
constexpr uint8_t kFirstFrameGlyph = 176, kLastFrameGlyph = 223;
constexpr uint8_t kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

std::optional<Key> functionKeyNamed(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10) return std::nullopt;
    return Key{0, static_cast<uint8_t>(Scan::F1 + n - 1)};
}

}  // namespace

std::optional<Key> legendKey(std::string_view name) {
    if (name == "ESC" || name == "Esc") return Key{KeyChar::Esc, Scan::Esc};
    if (name == "Enter") return Key{KeyChar::Enter, Scan::Enter};
    if (name == "PgUp") return Key{0, Scan::PgUp};
    if (name == "PgDn") return Key{0, Scan::PgDn};
    if (auto key = functionKeyNamed(name)) return key;
    if (name.size() != 1) return std::nullopt;
    const auto c = static_cast<uint8_t>(name[0]);
    switch (c) {
        case kArrowUp:
            return Key{0, Scan::Up};
        case kArrowDown:
            return Key{0, Scan::Down};
        case kArrowRight:
            return Key{0, Scan::Right};
        case kArrowLeft:
            return Key{0, Scan::Left};
        default:
            break;
    }
    if (uint8_t scan = printableScanCode(name[0]); scan != 0 && c > ' ') return Key{c, scan};
    return std::nullopt;
}

ClickTargets clickableBox(Toolkit& tk, Rect area) {
    ClickTargets targets;
    targets.push_back(tk.console.addClickTarget(area, std::nullopt));
    addLegendTargets(tk, area, targets);
    return targets;
}

void addLegendTargets(Toolkit& tk, Rect area, ClickTargets& targets) {
    const Console& con = tk.console;
    auto glyph = [&con](int row, int column) { return con.cellAt(row, column).ch; };
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int column = area.left; column <= area.right; ++column) {
            if (glyph(row, column) != '<') continue;
            std::string name;
            int close = column + 1;
            while (close <= area.right && glyph(row, close) != '>' && name.size() <= kLongestKeyName)
                name += static_cast<char>(glyph(row, close++));
            if (close > area.right || glyph(row, close) != '>') continue;
            std::optional<Key> key = legendKey(name);
            if (!key) continue;
            // The legend runs on to the next legend or the frame, without
            // the blanks before them.
            int end = close;
            for (int c = close + 1; c <= area.right; ++c) {
                const uint8_t g = glyph(row, c);
                if (g == '<' || (g >= kFirstFrameGlyph && g <= kLastFrameGlyph)) break;
                if (g != ' ') end = c;
            }
            targets.push_back(tk.console.addClickTarget(Rect{row, column, row, end}, key));
            column = end;
        }
    }
}
