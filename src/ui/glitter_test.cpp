// The glitter fields: which cells a field reaches over its phases, its
// protected rectangle, restarts, the erasing stop and the pace of its passes.
#include <gtest/gtest.h>

#include "headless_console.h"
#include "ksmtools.h"

namespace {

constexpr ScreenCell kPattern{'?', 0xFF};

struct GlitterTest : ::testing::Test {
    HeadlessConsole h;
    Toolkit tk{h.console};
    void SetUp() override {
        h.console.cells().fill(kPattern);
        h.backend.idleLimit = 1e6;
    }
    int written() const {
        int n = 0;
        for (const ScreenCell& cell : h.console.cells()) n += cell != kPattern;
        return n;
    }
};

struct Reach {
    int step, cells, phases;
};

class GlitterReach : public GlitterTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(GlitterReach, TheFirstPictureDrawsEveryPhaseOnce) {
    const Reach r = GetParam();
    startGlitter(tk, GlitterId::A, 1, 1, 25, 80, 0, r.step, 1);
    EXPECT_EQ(written(), r.cells);
    const GlitterField& f = glitterField(tk, GlitterId::A);
    EXPECT_TRUE(f.active);
    EXPECT_FALSE(f.filling);
    EXPECT_EQ(f.phase, 0);
    // One pass a tick: the phase comes back to 0 after as many passes as the
    // fill made, and those passes reach no new cell.
    int passes = 0;
    do {
        h.console.waitTicks(1);
        ++passes;
    } while (f.phase != 0 && passes < 1000);
    EXPECT_EQ(passes, r.phases);
    EXPECT_EQ(written(), r.cells);
}

INSTANTIATE_TEST_SUITE_P(Steps, GlitterReach, ::testing::Values(Reach{10, 1599, 4}, Reach{111, 685, 19}));

TEST_F(GlitterTest, StepTenSkipsOneCellInFiveAndTheLastCell) {
    startGlitter(tk, GlitterId::A, 1, 1, 25, 80, 0, 10, 1);
    h.console.waitTicks(7);
    for (int i = 0; i < kScreenCells; ++i) {
        const bool skipped = i % 5 == 2 || i == kScreenCells - 1;
        EXPECT_EQ(h.console.cells()[i] == kPattern, skipped) << i;
    }
}

TEST_F(GlitterTest, CellsCarryTheTableCharactersAndCountingColours) {
    startGlitter(tk, GlitterId::A, 1, 1, 25, 80, 3, 10, 1);
    // Phase 0 writes cells 0, 5, 10, ... with table entries and colours 0, 1, 2, ...
    const uint8_t expectedChars[] = {249, ' ', ' ', ' ', 250, ' ', ' ', ' ', '+', ' ', ' ', ' ', 7};
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(h.console.cells()[5 * k], (ScreenCell{expectedChars[k], static_cast<uint8_t>(3 * 16 + k)})) << k;
    // The 17th write wraps the colour back to 0.
    EXPECT_EQ(h.console.cells()[5 * 16].attr, 3 * 16 + 0);
}

TEST_F(GlitterTest, NeverTouchesItsProtectedRectangleOrLeavesItsRegion) {
    protectFromGlitter(tk, GlitterId::B, 5, 20, 10, 30);
    startGlitter(tk, GlitterId::B, 1, 1, 25, 39, 1, 10, 1);
    h.console.waitTicks(9);
    stopGlitter(tk, GlitterId::B);
    // The protection outlives the stop: a second run keeps off it too.
    startGlitter(tk, GlitterId::B, 1, 1, 25, 39, 1, 111, 1);
    h.console.waitTicks(25);
    stopGlitter(tk, GlitterId::B);

    const Rect kept{5, 20, 10, 30};
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const ScreenCell cell = h.console.cellAt(row, column);
            if (column > 39 || kept.contains(row, column))
                ASSERT_EQ(cell, kPattern) << row << "," << column;
            else  // erased: a space, white on the field's background
                ASSERT_EQ(cell, (ScreenCell{' ', 0x17})) << row << "," << column;
        }
    }
    EXPECT_FALSE(glitterField(tk, GlitterId::B).active);
    EXPECT_FALSE(glitterField(tk, GlitterId::B).handler);
}

TEST_F(GlitterTest, StartingAnActiveFieldErasesTheFirstPicture) {
    startGlitter(tk, GlitterId::A, 1, 1, 25, 80, 0, 10, 1);
    startGlitter(tk, GlitterId::A, 1, 1, 2, 10, 0, 10, 1);
    EXPECT_EQ(h.console.cellAt(25, 1), (ScreenCell{' ', 7}));   // erased by the implicit stop
    EXPECT_EQ(h.console.cellAt(25, 80), (ScreenCell{' ', 7}));  // the last cell too
    EXPECT_EQ(h.console.cellAt(1, 3), (ScreenCell{' ', 7}));    // a cell the new picture skips
    EXPECT_NE(h.console.cellAt(1, 1).attr, 7);                  // the new picture
}

TEST_F(GlitterTest, StoppingAnInactiveFieldChangesNothing) {
    stopGlitter(tk, GlitterId::A);
    stopAllEffects(tk);
    EXPECT_EQ(written(), 0);
}

TEST_F(GlitterTest, StopAllEffectsErasesBothFields) {
    startGlitter(tk, GlitterId::A, 1, 1, 25, 39, 0, 10, 1);
    startGlitter(tk, GlitterId::B, 1, 40, 25, 80, 0, 10, 1);
    stopAllEffects(tk);
    for (const ScreenCell& cell : h.console.cells()) ASSERT_EQ(cell, (ScreenCell{' ', 7}));
    h.console.cells().fill(kPattern);
    h.console.waitTicks(5);  // no handler is left to draw
    EXPECT_EQ(written(), 0);
}

TEST_F(GlitterTest, MakesOnePassEveryNTicks) {
    for (int ticksPerPass : {1, 3, 0}) {
        SCOPED_TRACE(ticksPerPass);
        startGlitter(tk, GlitterId::A, 1, 1, 25, 80, 0, 10, ticksPerPass);
        const GlitterField& f = glitterField(tk, GlitterId::A);
        int passes = 0, phase = f.phase;
        TickHandle observer = h.console.addTickHandler([&] {
            if (f.phase != phase) ++passes;
            phase = f.phase;
        });
        h.console.waitTicks(30);
        observer.reset();
        EXPECT_EQ(passes, ticksPerPass <= 1 ? 30 : 30 / ticksPerPass);
    }
}

}  // namespace
