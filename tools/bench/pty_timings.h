// Times the program as an instructor meets it, on a pseudo-terminal of our
// own read through the test terminal (no terminal emulator's own delays): from
// start to the title screen, and from Esc in Compute Scores to the main menu
// drawn again, Esc as a lone byte and as the progressive keyboard
// protocol's sequence.
#pragma once

#include <string>
#include <vector>

// The terminal answers its device attributes, as xterm does, unless said.
struct ProgramTimings {
    std::vector<double> startToTitle;        // the title image with "Please Wait..." on it, each start
    std::vector<double> vimToScreen;         // `vim -u NONE` to its first screen, between them; none without vim
    std::vector<double> startToTitleSilent;  // the same on a terminal that answers nothing
    std::vector<double> vimToScreenSilent;   // vim on that terminal, between them; none without vim
    double startToReady = 0;                 // "PLEASE PRESS ANY KEY..." after the half-second hold
    std::vector<double> escToMenu;
    std::vector<double> escToMenuProgressive;  // on a terminal that speaks the progressive keyboard protocol
    std::vector<double> enterToScores;         // a redraw without Esc's wait: Compute Scores from the menu
};

// Starts a copy of `program` `rounds` times to its title screen, then once
// more for the rest, each Esc and Enter `rounds` times; throws
// std::runtime_error when a screen does not come within seconds.
ProgramTimings measureTimings(const std::string& program, int rounds);
