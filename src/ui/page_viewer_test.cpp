// The information page viewers: the two transitions step by step as they
// reach the display, the keys (PgUp, PgDn, Esc, the beep), keys typed during
// a transition, the glitter stopped on entry, and the blank screen on exit.
#include <gtest/gtest.h>

#include <set>

#include "headless_console.h"
#include "images.h"
#include "ksmtools.h"
#include "screen_text.h"

namespace {

// Records every distinct frame the console shows, as the display would.
class FrameRecorder : public HeadlessBackend {
public:
    void present(const Frame& frame) override {
        HeadlessBackend::present(frame);
        if (frames.empty() || frames.back() != frame.cells) frames.push_back(frame.cells);
    }
    std::vector<CellArray> frames;
};

struct Viewer {
    FrameRecorder backend;
    RecordingSound sound;
    Console console{backend, sound};
    Toolkit tk{console};
    void key(uint8_t scan) { backend.type(0, scan); }
    int beeps() const {
        int n = 0;
        for (const SoundEvent& e : sound.events) n += e.kind == SoundEvent::Tone && e.hertz == 500;
        return n;
    }
};

// A full-screen page filled with one letter, packed with stored streams.
std::string filledPage(char letter) {
    std::string page{1, 1, 80, 25, 0};
    for (char fill : {letter, static_cast<char>(0x1F)}) {
        page += {0, static_cast<char>(2000 & 0xFF), static_cast<char>(2000 >> 8)};
        page.append(2000, fill);
    }
    return page;
}

const std::string kPages[] = {filledPage('1'), filledPage('2'), filledPage('3')};
const PackedImage kPageList[] = {kPages[0], kPages[1], kPages[2]};

// The letter shown everywhere on the frame, or 0 when it is mixed.
char pageOn(const CellArray& cells) {
    for (const ScreenCell& c : cells)
        if (c.ch != cells[0].ch) return 0;
    return static_cast<char>(cells[0].ch);
}

// Which cells of each frame show `letter`, as a predicate per step.
template <class Covered>
void expectSteps(const std::vector<CellArray>& frames, char letter, int steps, Covered covered) {
    ASSERT_EQ(static_cast<int>(frames.size()), steps);
    for (int step = 0; step < steps; ++step)
        for (int r = 1; r <= kScreenRows; ++r)
            for (int c = 1; c <= kScreenColumns; ++c)
                ASSERT_EQ(frames[step][(r - 1) * kScreenColumns + c - 1].ch == letter, covered(step, r, c))
                    << "step " << step + 1 << " at " << r << "," << c;
}

struct Rectangle {
    int top, left, rows, columns;
};

}  // namespace

TEST(PageTransitions, TheOpeningGrowsFromTheCentreInElevenSteps) {
    Viewer v;
    CellBuffer page;
    page.cells.fill(ScreenCell{'N', 0x1F});
    double start = v.backend.now();
    openPageFromCentre(v.tk, page);
    const Rectangle rects[] = {{12, 40, 2, 2},  {11, 36, 4, 10}, {10, 32, 6, 18}, {9, 28, 8, 26},
                               {8, 24, 10, 34}, {7, 20, 12, 42}, {6, 16, 14, 50}, {5, 12, 16, 58},
                               {4, 8, 18, 66},  {3, 4, 20, 74},  {1, 1, 25, 80}};
    expectSteps(v.backend.frames, 'N', 11, [&](int step, int r, int c) {
        const Rectangle& q = rects[step];
        return r >= q.top && r < q.top + q.rows && c >= q.left && c < q.left + q.columns;
    });
    // Each step is followed by 40 x 1000 delay units of a microsecond.
    EXPECT_NEAR(v.backend.now() - start, 11 * 0.040, 0.001);
}

TEST(PageTransitions, TheClosingComesInFromTheEdgesInThirteenSteps) {
    Viewer v;
    CellBuffer page;
    page.cells.fill(ScreenCell{'P', 0x1F});
    double start = v.backend.now();
    closePageFromEdges(v.tk, page);
    // After step i: rows 1 to i and 26 - i to 25 whole, and in the rows
    // between them the strips of three columns so far from either side.
    expectSteps(v.backend.frames, 'P', 13, [](int step, int r, int c) {
        int i = step + 1;
        return r <= i || r >= 26 - i || c <= 3 * i || c >= 81 - 3 * i;
    });
    EXPECT_NEAR(v.backend.now() - start, 13 * 0.040, 0.001);
}

TEST(PageViewer, PagesForwardAndBackThroughTheirTransitions) {
    Viewer v;
    for (uint8_t scan : {Scan::PgDn, Scan::PgDn, Scan::PgUp, Scan::Esc}) v.key(scan);
    showPages(v.tk, kPageList);
    const auto& f = v.backend.frames;
    // Page 1 at once, 11 steps to page 2, 11 to page 3, 13 back to page 2.
    // (The blank screen left behind is shown by the caller's next wait.)
    ASSERT_EQ(f.size(), 1u + 11 + 11 + 13);
    EXPECT_EQ(pageOn(f[0]), '1');
    EXPECT_EQ(pageOn(f[11]), '2');
    EXPECT_EQ(pageOn(f[22]), '3');
    EXPECT_EQ(pageOn(f[35]), '2');
    EXPECT_EQ(v.beeps(), 0);
}

TEST(PageViewer, TheEndsOfThePageListAndOtherKeysChangeNothing) {
    Viewer v;
    // PgUp on page 1, PgDn twice to the last page and once more past it,
    // then a letter, the Left arrow and F1, which beep.
    for (uint8_t scan : {Scan::PgUp, Scan::PgDn, Scan::PgDn, Scan::PgDn}) v.key(scan);
    v.backend.typeText("a");
    v.key(Scan::Left);
    v.key(Scan::F1);
    v.key(Scan::Esc);
    showPages(v.tk, kPageList);
    const auto& f = v.backend.frames;
    ASSERT_EQ(f.size(), 1u + 11 + 11);
    EXPECT_EQ(pageOn(f[0]), '1');
    EXPECT_EQ(pageOn(f[22]), '3');
    EXPECT_EQ(v.beeps(), 3);
    for (const SoundEvent& e : v.sound.events) EXPECT_NEAR(e.seconds, 1 / kTicksPerSecond, 1e-9);
}

// The keys people try on pages: Home and End to either end, Space and Down
// forward, Up back, each through the transition of its direction, nothing
// at the end it is already at, and q leaving as Esc does.
TEST(PageViewer, HomeEndSpaceTheArrowsAndQTurnAndLeaveAsThePageKeysDo) {
    const Key home{0, Scan::Home}, end{0, Scan::End}, up{0, Scan::Up}, down{0, Scan::Down};
    const Key space{' ', Scan::Space}, q{'q', 16}, shiftQ{'Q', 16}, esc{KeyChar::Esc, Scan::Esc};
    constexpr int kOpening = 11, kClosing = 13;
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<std::pair<char, int>> pages;  // each page shown and the steps that brought it
    };
    const Case cases[] = {
        {"End, then Home", {end, home, q}, {{'1', 1}, {'3', kOpening}, {'1', kClosing}}},
        {"Space and Down forward, Up back",
         {space, down, up, shiftQ},
         {{'1', 1}, {'2', kOpening}, {'3', kOpening}, {'2', kClosing}}},
        {"at either end", {home, up, end, end, down, space, esc}, {{'1', 1}, {'3', kOpening}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer v;
        for (const Key& key : c.keys) v.backend.type(key);
        showPages(v.tk, kPageList);
        EXPECT_TRUE(v.backend.scriptDone());
        const auto& f = v.backend.frames;
        std::size_t at = 0;
        for (auto [letter, steps] : c.pages) {
            at += steps;
            ASSERT_LE(at, f.size());
            EXPECT_EQ(pageOn(f[at - 1]), letter);
        }
        EXPECT_EQ(at, f.size());
        EXPECT_EQ(v.beeps(), 0);
    }
}

TEST(PageViewer, EscLeavesABlankScreenAndTheStandardColour) {
    Viewer v;
    v.key(Scan::PgDn);
    v.key(Scan::Esc);
    v.console.setColour(Colour::LightCyan, Colour::Blue);
    showPages(v.tk, kPageList);
    for (const ScreenCell& c : v.console.cells()) ASSERT_EQ(c, (ScreenCell{' ', 0x07}));
    EXPECT_EQ(v.console.foreground(), Colour::Yellow);
    EXPECT_EQ(v.console.background(), Colour::Red);
    EXPECT_EQ(v.tk.imageTarget, nullptr);
    EXPECT_EQ(v.beeps(), 0);
}

TEST(PageViewer, KeysTypedDuringATransitionAreKeptForTheNextRead) {
    Viewer v;
    // PgUp arrives three ticks into the opening of page 2 (eleven steps of
    // 40 ms), Esc two ticks into the closing back to page 1: each transition
    // runs whole, and the viewer then reads the key typed meanwhile.
    v.key(Scan::PgDn);
    v.backend.pauseTicks(3);
    v.key(Scan::PgUp);
    v.backend.pauseTicks(2);
    v.key(Scan::Esc);
    showPages(v.tk, kPageList);
    EXPECT_TRUE(v.backend.scriptDone());
    const auto& f = v.backend.frames;
    ASSERT_EQ(f.size(), 1u + 11 + 13);
    EXPECT_EQ(pageOn(f[11]), '2');
    EXPECT_EQ(pageOn(f[24]), '1');
    EXPECT_EQ(v.beeps(), 0);
}

TEST(PageViewer, OpeningStopsTheGlitterBeforePageOneAppears) {
    Viewer v;
    startGlitter(v.tk, GlitterId::A, 1, 1, 25, 39, Colour::Black, 10, 1);
    startGlitter(v.tk, GlitterId::B, 1, 40, 25, 80, Colour::Black, 10, 1);
    v.console.waitTicks(20);
    v.backend.frames.clear();
    v.backend.pauseTicks(40);  // page 1 stays up for 40 ticks
    v.key(Scan::Esc);
    showPages(v.tk, kPageList);
    EXPECT_FALSE(v.tk.glitterA.active);
    EXPECT_FALSE(v.tk.glitterB.active);
    ASSERT_EQ(v.backend.frames.size(), 1u);  // page 1 whole, and nothing moving on it
    EXPECT_EQ(pageOn(v.backend.frames[0]), '1');
}

// The real pages' footer: "<ESC>=Main Menu" in columns 4 to 18,
// "<PgUp>=Previous Page" in 21 to 40, "<PgDn>=Next Page" in 43 to 58 of row
// 23, and the page number beside them.
TEST(PageViewer, TheWheelAndTheFooterLegendsTurnThePagesAndNothingElseDoes) {
    Viewer v;
    constexpr int kFooter = 23;
    auto page = [](const CellArray& f) { return screenText(f, kFooter, 64, 12); };
    v.backend.wheel(Mouse::WheelDown);
    v.backend.pauseTicks(20);
    v.backend.click(kFooter, 50);  // <PgDn>
    v.backend.pauseTicks(20);
    v.backend.wheel(Mouse::WheelUp);
    v.backend.pauseTicks(20);
    // Stray clicks: the page's text, the blank between two legends, the
    // frame, the page number.
    for (auto [row, column] : {std::pair{10, 40}, {kFooter, 19}, {kFooter, 59}, {kFooter, 61}, {kFooter, 70}})
        v.backend.click(row, column);
    v.backend.click(kFooter, 21);  // <PgUp>: back to page 1
    v.backend.pauseTicks(20);
    v.backend.click(kFooter, 4);  // <ESC>
    showAboutPages(v.tk);
    for (const ScreenCell& c : v.console.cells()) ASSERT_EQ(c, (ScreenCell{' ', 0x07}));
    std::vector<std::string> shown;
    for (const CellArray& frame : v.backend.frames)
        if (shown.empty() || shown.back() != page(frame)) shown.push_back(page(frame));
    EXPECT_EQ(shown, (std::vector<std::string>{"Page 1 of 15", "Page 2 of 15", "Page 3 of 15", "Page 2 of 15",
                                               "Page 1 of 15"}));
    EXPECT_EQ(v.beeps(), 0);
}

// A click or a wheel turn that comes while a page opens is dropped, not kept
// as keys are.
TEST(PageViewer, TheMouseDuringATransitionIsDropped) {
    Viewer v;
    v.key(Scan::PgDn);
    v.backend.pauseTicks(3);
    v.backend.wheel(Mouse::WheelDown);
    v.backend.click(23, 50);
    v.backend.pauseTicks(20);
    v.key(Scan::Esc);
    showAboutPages(v.tk);
    EXPECT_TRUE(v.backend.scriptDone());
    ASSERT_EQ(v.backend.frames.size(), 1u + 11);
    EXPECT_EQ(v.beeps(), 0);
}
