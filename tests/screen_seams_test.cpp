// The Compute Scores screen as a real terminal holds it: every frame the
// screen presents goes through the screen writer with xterm's capabilities
// into the test terminal, where after a pupil has been scored no run of
// blanks on one background may hold two foregrounds (a terminal draws a
// seam where two such foregrounds meet).
#include <gtest/gtest.h>

#include <sstream>

#include "compute_scores.h"
#include "data_tail.h"
#include "headless_console.h"
#include "screen_text.h"
#include "screen_writer.h"
#include "terminfo.h"
#include "test_terminal.h"
#include "window_picture.h"

namespace {

// The headless console whose frames also reach a terminal through the writer.
class WrittenBackend : public HeadlessBackend {
public:
    explicit WrittenBackend(const TerminalCapabilities& caps) : writer_(caps) {
        writer_.reset(kScreenRows, kScreenColumns);
    }
    void present(const Frame& frame) override {
        HeadlessBackend::present(frame);
        composeWindow(layoutFor(kScreenRows, kScreenColumns), frame.cells, false, ColourDepth::Palette256, picture_);
        std::string out;
        writer_.draw(picture_, out);
        terminal.feed(out);
    }
    TestTerminal terminal{kScreenRows, kScreenColumns};

private:
    ScreenWriter writer_;
    std::vector<CellLook> picture_;
};

// Each run of blanks on one background that holds more than one foreground,
// as "row r, columns a-b".
std::string seams(const TestTerminal& terminal) {
    std::ostringstream found;
    for (int r = 0; r < terminal.rows(); ++r) {
        int c = 0;
        while (c < terminal.columns()) {
            const TerminalCell first = terminal.at(r, c);
            int end = c + 1;
            bool mixed = false;
            if (isBlankGlyph(first.glyph) && !first.reverse) {
                for (; end < terminal.columns(); ++end) {
                    TerminalCell next = terminal.at(r, end);
                    if (!isBlankGlyph(next.glyph) || next.reverse || next.background != first.background) break;
                    mixed = mixed || next.foreground != first.foreground || next.bold != first.bold;
                }
            }
            if (mixed) found << "row " << r + 1 << ", columns " << c + 1 << "-" << end << "; ";
            c = end;
        }
    }
    return found.str();
}

}  // namespace

TEST(ScreenSeams, AfterAPupilIsScoredNoRunOfBlanksHoldsTwoForegrounds) {
    const TerminalCapabilities caps = terminalCapabilities("xterm-256color");
    ASSERT_EQ(caps.colours, 256) << "xterm-256color's terminfo entry is missing";
    WrittenBackend backend(caps);
    RecordingSound sound;
    Console console(backend, sound);
    Program program(console);
    program.programPath = std::string(KSM_PROGRAM_FILE);
    loadDataTail(program);
    // A girl of 10 through the five events, the entries' own lengths apart.
    for (const char* entry : {"1", "10", "30", "20", "510", "5", "105"}) backend.typeText(std::string(entry) + "\r");
    EXPECT_THROW(runComputeScores(program), ScriptExhausted);
    ASSERT_NE(backend.terminal.text().find("PRESS ANY KEY FOR NEXT SCORE"), std::string::npos)
        << backend.terminal.text();
    EXPECT_EQ(seams(backend.terminal), "");
}
