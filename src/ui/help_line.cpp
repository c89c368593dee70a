// The scrolling help line: a text that moves one column to the left through
// a fixed window of cells every few ticks, wrapping round from its end to its
// start.
#include "ksmtools.h"

namespace {

constexpr std::size_t kMaxHelpText = 512;

void step(Console& con, HelpLine& h) {
    const int length = static_cast<int>(h.text.size());
    if (length == 0) return;
    for (int i = 0; i < h.width; ++i) {
        const auto ch = static_cast<uint8_t>(h.text[(h.position + i) % length]);
        con.putCell(h.row, h.column + i, {ch, h.attribute});
    }
    h.position = (h.position + 1) % length;
}

void onTick(Console& con, HelpLine& h) {
    if (!h.active) return;
    if (h.countdown != 0) {
        --h.countdown;
    } else if (!h.busy) {
        h.busy = true;
        step(con, h);
        h.countdown = h.reload;
        h.busy = false;
    }
}

}  // namespace

void startHelpLine(Toolkit& tk, int width, std::string_view text, int row, int column, uint8_t attribute,
                   int ticksPerStep) {
    HelpLine& h = tk.helpLine;
    h.text = std::string(text.substr(0, kMaxHelpText));
    const int length = static_cast<int>(h.text.size());
    h.width = width > length ? length : (width < 0 ? 0 : width);
    h.row = row;
    h.column = column;
    h.attribute = attribute;
    h.reload = ticksPerStep > 0 ? ticksPerStep - 1 : 0;
    // The first step comes with the next tick.
    h.countdown = 0;
    h.position = 0;
    h.busy = false;
    if (!h.handler) {
        Console& con = tk.console;
        h.handler = con.addTickHandler([&con, &h] { onTick(con, h); });
    }
    h.active = true;
}

void stopHelpLine(Toolkit& tk) {
    HelpLine& h = tk.helpLine;
    h.active = false;
    h.handler.reset();
}
