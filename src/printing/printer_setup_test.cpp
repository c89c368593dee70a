// The set-up bytes of both printer types, byte for byte.
#include "printer_setup.h"

#include <gtest/gtest.h>

// Checks the built set-up strings against whole expected byte lists, which this helper turns from
// decimal values into a string, one char for each int.
static std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(PrinterSetup, AnyNonZeroWordSelectsTheLinePrinter) {
    // 27 is ESC, so the list reads ESC @, ESC P, ESC 2, ESC x 1.
    const std::string linePrinter = bytes({27, 64, 27, 80, 27, 50, 27, 120, 49});
    EXPECT_EQ(buildPrinterSetup(-1), linePrinter);
    EXPECT_EQ(buildPrinterSetup(0x5903), linePrinter);  // the delivered bytes 03 59
    EXPECT_EQ(buildPrinterSetup(1), linePrinter);
}

TEST(PrinterSetup, ZeroSelectsTheLaserPrinter) {
    EXPECT_EQ(buildPrinterSetup(0),
              bytes({27, 69, 27, 40, 49, 48, 85, 27, 40, 115, 112, 49, 48, 72, 27, 38, 108, 54, 68}));
}
