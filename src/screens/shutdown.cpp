// The shutdown: the settings this run changed written back (a failure there
// leaves the screen silent and is told on standard error once the terminal
// is restored, with the settings and table cells not kept, as is what this
// run saved over another copy's changes), the closing image, a key, the end.
#include "data_tail.h"
#include "images.h"
#include "program_flow.h"
#include "unsaved.h"

void runShutdown(Program& p) {
    Console& c = p.console;
    Toolkit& tk = p.tools;
    std::string notSaved;
    try {
        blankScreen(tk);
        saveSettings(p, consoleLockPause(c));
    } catch (const Failure& failure) {
        // The settings of this run are lost; the program still ends normally.
        notSaved = unsavedSettingsText(p, refusalText(failure));
    }
    c.setColour(Colour::White, Colour::Black);
    c.clearScreen();
    drawPackedImage(tk, closingImage, 0, 0);
    // A key typed earlier ends the wait at once; a click anywhere is a key.
    const ConsoleHandle click = c.addClickTarget(kWholeScreen, Key{KeyChar::Enter, Scan::Enter});
    c.waitForKey();
    c.clearScreen();
    settleSavedOver(p);
    throw ProgramExit{0, savedOverText(p.savedOver) + p.notices + unsavedTablesText(p, p.tablesRefused) + notSaved};
}
