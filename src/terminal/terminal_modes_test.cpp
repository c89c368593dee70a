// The line discipline's modes while the program runs: raw keys, signals
// kept, everything else as found.
#include "terminal_modes.h"

#include <gtest/gtest.h>

TEST(TerminalModes, KeysComeRawAndTheSignalKeysStaySignals) {
    termios found{};
    found.c_iflag = ICRNL | IXON | IXOFF | IUTF8 | BRKINT;
    found.c_oflag = OPOST | ONLCR | ONLRET;
    found.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    found.c_cflag = CS8 | CREAD;
    found.c_cc[VINTR] = 3;
    found.c_cc[VMIN] = 0;
    const termios modes = programModes(found);
    EXPECT_EQ(modes.c_iflag, static_cast<tcflag_t>(IUTF8 | BRKINT));  // Ctrl+S and Ctrl+Q are keys
    EXPECT_EQ(modes.c_oflag, static_cast<tcflag_t>(OPOST));
    EXPECT_EQ(modes.c_lflag, static_cast<tcflag_t>(ECHOE | ECHOK | ISIG | IEXTEN | NOFLSH));
    EXPECT_EQ(modes.c_cflag, found.c_cflag);
    EXPECT_EQ(modes.c_cc[VINTR], 3);
    EXPECT_EQ(modes.c_cc[VMIN], 1);
    EXPECT_EQ(modes.c_cc[VTIME], 0);
}
