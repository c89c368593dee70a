// The two printer set-up strings.
#include "printer_setup.h"

std::string buildPrinterSetup(bool linePrinter) {
    const std::string esc(1, '\x1b');
    if (linePrinter) {
        // initialise, 10 cpi, 1/6 inch line spacing, near-letter quality
        return esc + "@" + esc + "P" + esc + "2" + esc + "x1";
    }
    // reset, PC-8 symbol set, fixed-pitch 10 cpi font, 6 lines an inch
    return esc + "E" + esc + "(10U" + esc + "(sp10H" + esc + "&l6D";
}
