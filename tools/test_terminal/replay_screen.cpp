// Replays a terminal's recorded output through the test terminal and checks
// what it shows: `replay_screen colours ROWS COLUMNS FILE` lists the cells
// that carry a colour of the terminal's own default (a blank's foreground
// too, which a reversed blank would show) and fails when there are any;
// `replay_screen text ROWS COLUMNS FILE` prints the screen's text.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "test_terminal.h"

int main(int argc, char** argv) {
    std::string mode = argc == 5 ? argv[1] : "";
    if (mode != "colours" && mode != "text") {
        std::fprintf(stderr, "usage: replay_screen colours|text ROWS COLUMNS FILE\n");
        return 2;
    }
    int rows = std::atoi(argv[2]), columns = std::atoi(argv[3]);
    std::ifstream in(argv[4], std::ios::binary);
    if (!in || rows <= 0 || columns <= 0) {
        std::fprintf(stderr, "replay_screen: cannot read %s\n", argv[4]);
        return 2;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TestTerminal screen(rows, columns);
    screen.feed(bytes);
    if (mode == "text") {
        std::cout << screen.text();
        return 0;
    }
    int defaults = 0;
    std::string map;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TerminalCell cell = screen.at(r, c);
            bool background = cell.background == TerminalCell::kDefault;
            bool foreground = cell.foreground == TerminalCell::kDefault;
            defaults += background || foreground;
            map += background ? 'B' : foreground ? 'F' : '.';
        }
        map += '\n';
    }
    if (defaults == 0) return 0;
    std::cout << defaults << " cells in the terminal's default colours (B background, F foreground):\n" << map;
    return 1;
}
