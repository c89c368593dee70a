// The error trap's fatal path: the failure's number in a box, a key, and the
// end of the program with nothing written.
#include <cctype>

#include "program_flow.h"

void errorTrap(Program& p, const Failure& failure) {
    const int code = failure.code;
    Toolkit& tk = p.tools;
    stopAllEffects(tk);
    drawBox(tk, 7, 20, 13, 60, BoxStyle::SolidFrame);  // in the colours current at the failure
    std::string line = "Error: " + (" " + std::to_string(code)) + " Happened.";
    printCentred(tk, 9, line);
    printCentred(tk, 11, "Press any key to end the program.");
    {
        const ConsoleHandle click = p.console.addClickTarget(Rect{7, 20, 13, 60}, Key{KeyChar::Enter, Scan::Enter});
        waitAnyKey(tk);
    }
    // The terminal's alternate screen vanishes when it is restored, so the
    // line goes to standard error as well, with what the program knows of
    // the cause.
    std::string reason = failureReason(failure);
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    throw ProgramExit{1, savedOverText(p.savedOver) + "ksm: " + line + " " + reason + ".\n"};
}
