// The printer channel on the capture port: bytes and column of each
// operation, the cancel check, and printer failures met with the problem box
// (Retry repeats the whole operation, Esc restarts at the main menu).
#include "printer_channel.h"

#include <gtest/gtest.h>

#include <functional>

#include "print_fixture.h"
#include "printer_setup.h"
#include "screen_text.h"

namespace {

struct Channel : CapturedPrintTest {
    // A key for the problem box, typed once it waits (it discards keys typed
    // ahead).
    void answer(char ch) {
        h.backend.pauseTicks(2);
        if (ch == 27)
            h.backend.type(27, Scan::Esc);
        else
            h.backend.typeText(std::string(1, ch));
    }
};

const std::string kSetup = buildPrinterSetup(true);

}  // namespace

TEST_F(Channel, TabToAndTheColumnAfterEachOperation) {
    struct Step {
        std::function<void(PrinterChannel&)> op;
        std::string bytes;
        int column;
    };
    const std::vector<Step> steps = {
        {[](PrinterChannel& c) { c.sendText("abc"); }, "abc", 4},
        {[](PrinterChannel& c) { c.tabTo(7); }, "   ", 7},     // before the target: the difference
        {[](PrinterChannel& c) { c.tabTo(7); }, "", 7},        // at it: nothing
        {[](PrinterChannel& c) { c.tabTo(3); }, "\r\n  ", 3},  // past it: a line end, then target - 1
        {[](PrinterChannel& c) { c.sendLine("xy"); }, "xy\r\n", 1},
        {[](PrinterChannel& c) { c.sendLine(); }, "\r\n", 1},  // an empty line is the line end alone
        {[](PrinterChannel& c) { c.tabTo(1); }, "", 1},
        {[](PrinterChannel& c) { c.formFeed(); }, "\x0c", 1},  // alone, no line end
        {[](PrinterChannel& c) { c.sendSetup(); }, kSetup, 1 + static_cast<int>(kSetup.size())},
    };
    PrinterChannel channel(program);
    std::size_t before = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].op(channel);
        const std::string all = printer.bytes();
        EXPECT_EQ(all.substr(before), steps[i].bytes) << "step " << i;
        EXPECT_EQ(channel.column(), steps[i].column) << "step " << i;
        before = all.size();
    }
    ASSERT_EQ(printer.runs.size(), 1u);
    EXPECT_EQ(printer.runs[0].operations.size(), steps.size() - 2);  // the two no-moves send nothing
    EXPECT_EQ(printer.runs[0].operations.back().part, PrintPart::Setup);
}

TEST_F(Channel, OneJobFromTheFirstByteUntilTheChannelGoesAway) {
    { PrinterChannel unused(program); }
    EXPECT_TRUE(printer.runs.empty());  // nothing sent, no job
    {
        PrinterChannel channel(program);
        channel.sendLine("a");
        channel.sendLine("b");
        EXPECT_FALSE(printer.runs.at(0).ended);
    }
    ASSERT_EQ(printer.runs.size(), 1u);
    EXPECT_TRUE(printer.runs[0].ended);
}

TEST_F(Channel, TheCancelCheckTakesOneKeyAndOnlyEscCancels) {
    EXPECT_FALSE(cancelRequested(program));  // nothing waiting
    h.backend.typeText("x");
    h.backend.type(0, Scan::F1);  // an extended key counts as one
    h.backend.type(27, Scan::Esc);
    h.backend.typeText("y");
    EXPECT_FALSE(cancelRequested(program));
    EXPECT_FALSE(cancelRequested(program));
    EXPECT_TRUE(cancelRequested(program));
    EXPECT_EQ(h.console.pollKey(), "y");  // exactly one key was taken each time
}

TEST_F(Channel, CancelSendsOneFormFeedAndEndsPrintAll) {
    PrinterChannel channel(program);
    channel.setPrintAllMode(true);
    channel.sendLine("first");
    EXPECT_THROW(cancelPrintRun(channel), PrintRunCancelled);
    EXPECT_FALSE(channel.printAllMode());
    EXPECT_EQ(printer.bytes(), "first\r\n\x0c");
}

TEST_F(Channel, EachFailureAtEachKindOfOperationIsRetriedWhole) {
    // An undisturbed run: set-up string, a line, a tab, a form feed.
    auto run = [&] {
        PrinterChannel channel(program);
        channel.sendSetup();
        channel.sendLine("LINE ONE");
        channel.sendText("xyz");
        channel.tabTo(2);
        channel.formFeed();
    };
    const std::string expected = kSetup + "LINE ONE\r\n" + "xyz" + "\r\n " + "\x0c";
    for (int code : {ErrorCode::DeviceTimeout, ErrorCode::DeviceFault, ErrorCode::OutOfPaper, ErrorCode::DeviceIo}) {
        for (int at : {1, 2, 4, 5}) {  // set-up string, line, tab, form feed
            SCOPED_TRACE("code " + std::to_string(code) + " at operation " + std::to_string(at));
            printer = CapturePrinter{};
            printer.failAt(at, code, 2, 3);  // twice in a row, three bytes taken each time
            answer('r');
            answer('R');
            run();
            EXPECT_TRUE(h.backend.scriptDone());
            EXPECT_EQ(printer.attempts, 7);
            // Two partial attempts, then the whole operation again.
            auto ops = printer.runs.at(0).operations;
            const std::string whole = ops.at(at + 1).bytes;
            EXPECT_EQ(ops.at(at - 1).bytes, whole.substr(0, 3));
            EXPECT_EQ(ops.at(at).bytes, whole.substr(0, 3));
            ops.erase(ops.begin() + at - 1, ops.begin() + at + 1);
            std::string bytes;
            for (const auto& op : ops) bytes += op.bytes;
            EXPECT_EQ(bytes, expected);
        }
    }
}

TEST_F(Channel, TheProblemBoxRestoresTheScreenUnderIt) {
    printAt(program.tools, 10, 20, "UNDER THE BOX");
    const CellArray before = h.console.cells();
    printer.failAt(1, ErrorCode::OutOfPaper);
    answer('x');  // ignored
    answer('r');
    PrinterChannel channel(program);
    channel.sendLine("a");
    EXPECT_EQ(h.console.cells(), before);
    EXPECT_EQ(printer.bytes(), "a\r\n");
}

TEST_F(Channel, EscInTheProblemBoxAbandonsTheRunForTheMainMenu) {
    printer.failAt(2, ErrorCode::DeviceFault);
    answer(27);
    {
        PrinterChannel channel(program);
        channel.setPrintAllMode(true);
        channel.sendSetup();
        EXPECT_THROW(channel.sendLine("lost"), MainMenuRestart);
        EXPECT_FALSE(channel.printAllMode());
    }
    EXPECT_EQ(printer.bytes(), kSetup);  // no form feed added
    EXPECT_TRUE(printer.runs.at(0).ended);
}

TEST_F(Channel, NoPrinterOrARefusedJobTimesOutAtTheFirstByte) {
    printer.failBegin(ErrorCode::DeviceTimeout);
    answer('r');
    {
        PrinterChannel channel(program);
        channel.sendSetup();
    }
    EXPECT_EQ(printer.bytes(), kSetup);
    EXPECT_EQ(printer.runs.size(), 1u);

    program.printer = nullptr;
    answer(27);
    PrinterChannel channel(program);
    EXPECT_THROW(channel.sendSetup(), MainMenuRestart);
    EXPECT_TRUE(h.backend.scriptDone());  // the box took the Esc
}

TEST_F(Channel, OtherFailuresPassTheChannelBy) {
    printer.failAt(1, ErrorCode::DiskMediaError);
    PrinterChannel channel(program);
    try {
        channel.sendLine("a");
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, ErrorCode::DiskMediaError);
    }
    EXPECT_TRUE(h.backend.scriptDone());
}

namespace {

// A port that notes the problem box's free row as the screen last showed
// it, each time the user answers Retry.
struct WatchedRetries : CapturePrinter {
    explicit WatchedRetries(const HeadlessBackend& b) : backend(b) {}
    void retry() override {
        reasonsShown.push_back(screenText(backend.presented, 13, 12, 26));
        CapturePrinter::retry();
    }
    const HeadlessBackend& backend;
    std::vector<std::string> reasonsShown;
};

}  // namespace

// After the last operation the run waits for the printer; a failure then
// brings the box with its reason, and Retry makes the printer try again
// (a held job released) and waits afresh, as often as it fails.
TEST_F(Channel, FailuresWhileTheRunWaitsToBePrintedAndRetry) {
    struct Case {
        int code;
        std::string why;
        int times;
    };
    const std::vector<Case> cases = {
        {ErrorCode::OutOfPaper, "Out of paper.", 1},
        {ErrorCode::DeviceTimeout, "No answer from the server.", 1},
        {ErrorCode::DeviceFault, "The print job is held.", 2},  // still held after the first Retry
        {ErrorCode::DeviceIo, "The print job was lost.", 1},
    };
    for (const Case& c : cases) {
        WatchedRetries port(h.backend);
        program.printer = &port;
        port.holdAtEnd(3, c.code, c.times, c.why);
        h.backend.pauseTicks(3);  // the looks before it fails; a key then would be swallowed
        for (int i = 0; i < c.times; ++i) answer('r');
        {
            PrinterChannel channel(program);
            channel.sendLine("a");
            channel.finishRun();
            EXPECT_EQ(port.retried, c.times) << c.code;
            ASSERT_EQ(port.runs.size(), 1u);
            EXPECT_TRUE(port.runs[0].printed) << c.code;
            EXPECT_FALSE(port.runs[0].ended);  // the box was up all along; the run ends with the channel
        }
        EXPECT_EQ(port.reasonsShown, std::vector<std::string>(c.times, c.why + std::string(26 - c.why.size(), ' ')));
        EXPECT_EQ(port.bytes(), "a\r\n");  // nothing sent again
        EXPECT_EQ(port.looks, 3 + c.times + 1);
    }
}

TEST_F(Channel, EscWhileTheRunWaitsCancelsTheJobAndEndsPrintAll) {
    printer.holdAtEnd(1000);
    h.backend.pauseTicks(3);
    h.backend.typeText("x");  // swallowed, the wait goes on
    esc();
    {
        PrinterChannel channel(program);
        channel.setPrintAllMode(true);
        channel.sendLine("a");
        EXPECT_THROW(channel.finishRun(), PrintRunCancelled);
        EXPECT_FALSE(channel.printAllMode());
    }
    EXPECT_TRUE(printer.runs.at(0).cancelled);
    EXPECT_FALSE(printer.runs[0].printed);
    EXPECT_EQ(printer.bytes(), "a\r\n");  // no form feed after the last one
    EXPECT_TRUE(h.backend.scriptDone());
}

TEST_F(Channel, MainMenuWhileTheRunWaitsLeavesTheJobAsItStands) {
    printer.holdAtEnd(0, ErrorCode::OutOfPaper);
    answer(27);
    {
        PrinterChannel channel(program);
        channel.setPrintAllMode(true);
        channel.sendLine("a");
        EXPECT_THROW(channel.finishRun(), MainMenuRestart);
        EXPECT_FALSE(channel.printAllMode());
    }
    EXPECT_FALSE(printer.runs.at(0).cancelled);
    EXPECT_TRUE(printer.runs[0].ended);
}

// The booklet and the forms of a booklet run go on into the same job: only
// the run's end waits for the printer.
TEST_F(Channel, AChainedRunIsWaitedForAtItsEndOnly) {
    PrinterChannel channel(program);
    channel.setRunContinues(true);
    channel.sendLine("a");
    channel.finishRun();
    EXPECT_EQ(printer.looks, 0);
    channel.setRunContinues(false);
    channel.finishRun();
    EXPECT_EQ(printer.looks, 1);
}
