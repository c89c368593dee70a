// The size of the terminal's window.
#pragma once

struct WindowSize {
    int rows = 0, columns = 0;
};

// As the terminal reports it now; where it cannot, LINES and COLUMNS from
// the environment, then the terminal type's own size, then 24 x 80.
WindowSize currentWindowSize();
