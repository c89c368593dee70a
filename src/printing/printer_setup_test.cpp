// The set-up bytes of both printer types, byte for byte.
#include "printer_setup.h"

#include <gtest/gtest.h>

#include "records.h"

// Expected set-up strings are spelled as decimal byte values and compared whole with
// buildPrinterSetup's result for a Setting made from a word, so a missing, extra or reordered byte
// fails.
static std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(PrinterSetup, AnyNonZeroWordSelectsTheLinePrinter) {
    const std::string linePrinter = bytes({27, 64, 27, 80, 27, 50, 27, 120, 49});
    // The words include a negative one, so reading the setting as "equals 1" or "above zero" would
    // fail here.
    for (int16_t word : {int16_t{-1}, int16_t{0x5903}, int16_t{1}})  // 0x5903: the delivered bytes 03 59
        EXPECT_EQ(buildPrinterSetup(Setting::fromWord(word).on()), linePrinter) << word;
}

TEST(PrinterSetup, ZeroSelectsTheLaserPrinter) {
    EXPECT_EQ(buildPrinterSetup(Setting::fromWord(0).on()),
              bytes({27, 69, 27, 40, 49, 48, 85, 27, 40, 115, 112, 49, 48, 72, 27, 38, 108, 54, 68}));
}
