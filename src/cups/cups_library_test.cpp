// libcups opened on demand: the installed library has every function the
// port calls, and a run without the library meets the problem box with the
// reason, Retry trying the library again.
#include "cups_library.h"

#include <gtest/gtest.h>

#include "print_fixture.h"
#include "printer_channel.h"
#include "records.h"
#include "screen_text.h"

TEST(CupsLibrary, TheInstalledLibraryHasEveryFunctionThePortCalls) {
    std::string why = "unset";
    EXPECT_TRUE(cupsLibraryLoaded(&why)) << why;
    EXPECT_EQ(why, "");
}

namespace {

// The port on a library that is not there, counting the runs begun.
struct MissingLibrary : CupsPort {
    MissingLibrary() : CupsPort([] { return false; }, "libcups-not-there.so.9") {}
    void beginRun() override {
        ++runs;
        CupsPort::beginRun();
    }
    int runs = 0;
};

}  // namespace

TEST_F(CapturedPrintTest, WithoutThePrintLibraryARunMeetsTheProblemBoxWithTheReason) {
    MissingLibrary port;
    program.printer = &port;
    {
        // The box waits for an answer that does not come.
        PrinterChannel channel(program);
        EXPECT_THROW(channel.sendLine("a"), ScriptExhausted);
        EXPECT_EQ(text(7, 12, 16), "         PROBLEM");
        EXPECT_EQ(text(13, 12, 17), "No print library.");
        EXPECT_EQ(port.problem(), "No print library.");
        EXPECT_NE(port.problemInFull().find("libcups-not-there.so.9"), std::string::npos) << port.problemInFull();
    }
    // Retry tries the library again; Esc leaves for the main menu.
    port.runs = 0;
    h.backend.pauseTicks(2);  // the box discards keys typed ahead
    h.backend.typeText("r");
    h.backend.pauseTicks(2);
    esc();
    PrinterChannel channel(program);
    EXPECT_THROW(channel.sendLine("a"), MainMenuRestart);
    EXPECT_EQ(port.runs, 2);
    EXPECT_TRUE(h.backend.scriptDone());
}
