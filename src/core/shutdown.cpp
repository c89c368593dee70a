// The shutdown: the settings written back (a failure there is silently
// skipped), the closing image, a key, the end.
#include "data_tail.h"
#include "images.h"
#include "program_flow.h"

void runShutdown(Program& p) {
    Console& c = p.console;
    Toolkit& tk = p.tools;
    try {
        blankScreen(tk);
        saveSettings(p);
    } catch (const Failure&) {
        // The settings of this run are lost; the program still ends normally.
    }
    c.setColour(Colour::White, Colour::Black);
    c.clearScreen();
    drawPackedImage(tk, closingImage, 0, 0);
    c.waitForKey();  // a key typed earlier ends the wait at once
    c.clearScreen();
    throw ProgramExit{0, {}};
}
