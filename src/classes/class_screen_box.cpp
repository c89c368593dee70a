// The class screen's boxes: a question or a message in the program's
// colours, over the grid, until one of its keys.
#include <algorithm>
#include <cctype>

#include "class_view.h"

namespace {

constexpr std::size_t kBoxText = 64;

// The lines cut at blanks to the box's width.
std::vector<std::string> wrapped(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (std::string line : lines) {
        while (line.size() > kBoxText) {
            std::size_t cut = line.rfind(' ', kBoxText);
            // A blank at position 64 counts, so 64 characters followed by a blank stay whole. With
            // no blank to cut at, or only one at the very front, which would give an empty line,
            // the cut falls at 64.
            if (cut == std::string::npos || cut == 0) cut = kBoxText;
            out.push_back(line.substr(0, cut));
            line.erase(0, cut + (line[cut] == ' ' ? 1 : 0));
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

char askInBox(ClassView& v, const std::vector<std::string>& given, std::string_view keys) {
    Toolkit& tk = v.p.tools;
    Console& c = v.p.console;
    const std::vector<std::string> lines = wrapped(given);
    std::size_t wide = 0;
    for (const std::string& line : lines) wide = std::max(wide, line.size());
    // Three columns each side and two lines above and below hold the frame and margin: text 64
    // wide makes a box of 70.
    const int width = static_cast<int>(wide) + 6, height = static_cast<int>(lines.size()) + 4;
    const int top = std::max(1, (kScreenRows - height) / 2 + 1), left = (kScreenColumns - width) / 2 + 1;
    const int bottom = std::min(kScreenRows, top + height - 1), right = left + width - 1;
    openBox(tk, top, left, bottom, right, BoxFrame::Solid);
    for (std::size_t i = 0; i < lines.size() && top + 2 + static_cast<int>(i) < bottom; ++i)
        printAt(tk, top + 2 + static_cast<int>(i), left + 3, lines[i]);
    char pressed = 0;
    {
        // The inner scope ends the click targets before the box is taken down.
        const ClickTargets legends = clickableBox(tk, Rect{top, left, bottom, right});
        while (!pressed) {
            const Key k = c.readKey();
            // `keys` must be given in capitals: y answers for Y, and Esc is unchanged. Other keys
            // are ignored, so Esc closes only a box that lists it.
            const char upper = static_cast<char>(std::toupper(k.ch));
            if (k.ch != 0 && keys.find(upper) != std::string_view::npos) pressed = upper;
        }
    }
    restoreWindow(tk);
    return pressed;
}
