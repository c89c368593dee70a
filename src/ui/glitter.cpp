// The two glitter fields: a twinkling field of small stars written straight
// into the screen cells, one sweep of the field's current phase every few
// ticks, around a protected rectangle that the field never touches.
#include <array>

#include "ksmtools.h"

namespace {

// The characters used in turn; the spaces make the stars sparse.
constexpr std::array<uint8_t, 21> kGlitterChars = {249, ' ', ' ', ' ', 250, ' ', ' ', ' ', '+', ' ', ' ',
                                                   ' ', 7,   ' ', ' ', ' ', ' ', '.', ' ', ' ', ' '};
constexpr int kColourCount = 16;
constexpr int kEraseForeground = Colour::White;
constexpr int kBytesPerCell = 2;

// One sweep over the byte positions of the screen array from the field's
// phase, then the phase moves on; while filling, sweeps repeat until the
// phase wraps, so that every phase has been drawn once.
void runPass(Console& con, GlitterField& f) {
    do {
        int last = kBytesPerCell * ((f.region.bottom - 1) * kScreenColumns + f.region.right - 1);
        if (last > kBytesPerCell * (kScreenCells - 1)) last = kBytesPerCell * (kScreenCells - 1);
        for (int p = f.phase; p <= last; p += f.erasing ? kBytesPerCell : f.step) {
            const int cell = p / kBytesPerCell;
            const int row = cell / kScreenColumns + 1, column = cell % kScreenColumns + 1;
            if (!f.region.contains(row, column) || f.protectedRect.contains(row, column) ||
                f.alsoProtected.contains(row, column))
                continue;
            ScreenCell out;
            if (f.erasing) {
                out = {' ', static_cast<uint8_t>(f.background * 16 + kEraseForeground)};
            } else {
                out = {kGlitterChars[f.charIndex], static_cast<uint8_t>(f.background * 16 + f.colour)};
            }
            con.putCell(row, column, out);
            f.colour = (f.colour + 1) % kColourCount;
            f.charIndex = (f.charIndex + 1) % static_cast<int>(kGlitterChars.size());
        }
        f.phase += f.advance;
        if (f.phase > f.step) {
            f.phase = 0;
            f.filling = false;
        }
    } while (f.filling);
}

void onTick(Console& con, GlitterField& f) {
    if (!f.active) return;
    if (f.countdown != 0) {
        --f.countdown;
    } else if (!f.busy) {
        f.busy = true;
        runPass(con, f);
        f.countdown = f.reload;
        f.busy = false;
    }
}

}  // namespace

GlitterField& glitterField(Toolkit& tk, GlitterId id) { return id == GlitterId::A ? tk.glitterA : tk.glitterB; }

void startGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right, int background, int step,
                  int ticksPerPass) {
    GlitterField& f = glitterField(tk, id);
    if (f.active) stopGlitter(tk, id);
    f.region = {top, left, bottom, right};
    f.background = background;
    // A step below 1 would never finish a sweep.
    f.step = step < 1 ? 1 : step;
    f.advance = f.step % 7 == 0 ? 1 : f.step % 7;
    f.reload = ticksPerPass > 0 ? ticksPerPass - 1 : 0;
    f.countdown = f.reload;
    f.charIndex = f.phase = f.colour = 0;
    f.busy = f.erasing = false;
    if (!f.handler) {
        Console& con = tk.console;
        f.handler = con.addTickHandler([&con, &f] { onTick(con, f); });
    }
    // The first picture is drawn here, before the tick can see the field.
    f.filling = true;
    runPass(tk.console, f);
    f.active = true;
}

void protectFromGlitter(Toolkit& tk, GlitterId id, int top, int left, int bottom, int right) {
    GlitterField& f = glitterField(tk, id);
    f.protectedRect = {top, left, bottom, right};
    f.alsoProtected = {};
}

void alsoProtectFromGlitter(Toolkit& tk, GlitterId id, const Rect& rect) { glitterField(tk, id).alsoProtected = rect; }

void stopGlitter(Toolkit& tk, GlitterId id) {
    GlitterField& f = glitterField(tk, id);
    if (!f.active) return;
    f.active = false;
    f.erasing = true;
    f.filling = false;
    f.phase = 0;
    runPass(tk.console, f);
    f.erasing = false;
    f.handler.reset();
}

void stopAllEffects(Toolkit& tk) {
    stopGlitter(tk, GlitterId::B);
    stopGlitter(tk, GlitterId::A);
}
