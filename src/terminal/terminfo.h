// The terminal's capabilities from its terminfo entry, kept apart because
// <term.h> defines a macro for every capability name.
#pragma once

#include <functional>
#include <string>

// The strings and flags the screen writer uses, padding removed; an empty
// string is a capability the terminal lacks. Parameterised ones are
// templates for `expandCapability`.
struct TerminalCapabilities {
    std::string cursorAddress;                       // cup: row, column
    std::string columnAddress;                       // hpa
    std::string rowAddress;                          // vpa
    std::string right, left, up, down;               // cuf, cub, cuu, cud: by n
    std::string right1, left1, up1, down1;           // cuf1, cub1, cuu1, cud1
    std::string carriageReturn;                      // cr
    std::string foreground, background;              // setaf, setab
    std::string resetAttributes, bold, reverse;      // sgr0, bold, rev
    std::string hideCursor, showCursor, tallCursor;  // civis, cnorm, cvvis
    std::string noAutoMargins, autoMarginsOn;        // rmam, smam
    std::string defaultColours;                      // op
    bool autoMargins = false;                        // am: writing the last column moves to the next row
    bool eatsNewline = false;                        // xenl: ... but only at the next character
    int colours = 0;
};

// Loads the description of the terminal type `term` for the rest of the run
// (or until `unloadTerminalType`); false when terminfo does not know it.
bool loadTerminalType(const std::string& term);
void unloadTerminalType();
// Runs `read` with the description of `term` loaded in place of the one
// loaded before, which is put back; false when terminfo does not know `term`.
bool withTerminalType(const std::string& term, const std::function<void()>& read);

// The capability `name` ("smkx", "Ss") of the terminal type loaded, or
// empty when it lacks it.
std::string terminfoString(const char* name);
// The number `name` ("lines") of the terminal type loaded, or 0.
int terminfoNumber(const char* name);
// The capabilities of the terminal type `term`, or, when it is empty, of the
// terminal type loaded; all empty for a type terminfo does not know.
TerminalCapabilities terminalCapabilities(const std::string& term = {});

// `capability` with its parameters filled in (rows and columns 0-based, as
// terminfo counts them).
std::string expandCapability(const std::string& capability, int first, int second = 0);

// Terminfo padding ("$<5>") means nothing to a terminal emulator.
std::string withoutPadding(const std::string& s);
