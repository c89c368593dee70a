// The program's top level: the start-up sequence, the main loop with its
// restart, and the hand-over of unhandled failures to the error trap.
#include <new>

#include "class_screen.h"
#include "data_tail.h"
#include "images.h"
#include "program_file.h"
#include "program_flow.h"

void runStartup(Program& p, ProgramLocator locate, bool titled) {
    Console& c = p.console;
    Toolkit& tk = p.tools;
    c.setTextViewport(1, kScreenRows);
    p.programPath = locate();
    blankScreen(tk);
    if (!titled) {
        // A class list named on the command line opens at once, as an
        // editor opens the file it is given.
        loadDataTail(p);
        p.tablesChanged = false;
        tk.menuHelpAttribute = makeAttribute(Colour::Yellow, Colour::Red);
        return;
    }
    drawPackedImage(tk, titleImage, 0, 0);
    c.setColour(Colour::Yellow + Colour::Blinking, Colour::Red);
    printCentred(tk, 20, "Please Wait...Initailizing Progam");
    // Loading takes milliseconds; give a person the time to read the line.
    c.waitTicks(9);
    loadDataTail(p);
    p.tablesChanged = false;
    c.setColour(Colour::Yellow, Colour::Red);
    printCentred(tk, 20, "PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    {
        // A click anywhere on the title is any key as well.
        const ConsoleHandle click = c.addClickTarget(kWholeScreen, Key{KeyChar::Enter, Scan::Enter});
        waitAnyKey(tk);
    }
    blankScreen(tk);
    tk.menuHelpAttribute = makeAttribute(Colour::Yellow, Colour::Red);
}

void runProgram(Program& p, ProgramLocator locate, const std::string& classFile) {
    try {
        runStartup(p, locate, classFile.empty());
        bool classOpen = !classFile.empty();
        for (;;) {
            try {
                if (classOpen) {
                    classOpen = false;
                    runClassScreen(p, classFile);
                }
                runMainMenu(p);
                break;
            } catch (const MainMenuRestart&) {
                // Every screen that was running is dropped, with the effects
                // and saved windows it had; the menu starts afresh.
                stopAllEffects(p.tools);
                p.tools.windows.used = 0;
                blankScreen(p.tools);
                p.tools.menuHelpAttribute = makeAttribute(Colour::Yellow, Colour::Red);
            }
        }
        runShutdown(p);
    } catch (const Failure& failure) {
        errorTrap(p, failure);
    } catch (const std::bad_alloc&) {
        errorTrap(p, Failure(ErrorCode::OutOfMemory));
    }
}
