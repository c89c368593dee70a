// The presenter: frames composed into the window's picture, the writer's
// bytes for it sent in one write.
#include "presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "monotonic_clock.h"
#include "terminal_output.h"
#include "window_size.h"

namespace {

constexpr double kBlinkHalfPeriod = 0.25;  // the foreground flashes at 2 Hz
// The console's cursor shape is a tall block from this many scan lines up.
constexpr int kTallCursorLines = 4;

// Cursor shapes by DECSCUSR: blinking block, blinking underline, default.
constexpr const char* kBlockShape = "\033[1 q";
constexpr const char* kUnderlineShape = "\033[3 q";
constexpr const char* kDefaultShape = "\033[0 q";

bool termStartsWith(const char* prefix) {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strncmp(term, prefix, std::strlen(prefix)) == 0;
}

// Terminal families that take DECSCUSR cursor shapes without saying so in
// their terminfo entry.
bool takesCursorShapes() {
    for (const char* family : {"xterm", "tmux", "screen", "rxvt"})
        if (termStartsWith(family)) return true;
    return false;
}

// Colours by number in the common SGR forms: 30-37 and 40-47 for the first
// eight, 90-97 and 100-107 for the bright ones, 38;5 and 48;5 beyond.
constexpr const char* kAnyForeground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr const char* kAnyBackground = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";

}  // namespace

TerminalPresenter::TerminalPresenter() : caps_(terminalCapabilities()), writer_(caps_) {
    depth_ = depthFor(caps_.colours);
    // The terminal's own default shape comes back with DECSCUSR 0 (terminfo's
    // Se often names a fixed shape instead).
    shapes_ = !terminfoString("Ss").empty() || takesCursorShapes();
    if (shapes_) cursorShapeReset_ = kDefaultShape;
    bell_ = terminfoString("bel");
    if (bell_.empty()) bell_ = terminfoString("flash");
    // Terminals open at 80 x 24: ask for the 25th row where that is allowed.
    const WindowSize size = currentWindowSize();
    if ((size.rows < kScreenRows || size.columns < kScreenColumns) && !termStartsWith("linux")) {
        std::string grow = "\033[8;" + std::to_string(std::max(size.rows, kScreenRows)) + ";" +
                           std::to_string(std::max(size.columns, kScreenColumns)) + "t";
        writeToTerminal(grow);
    }
    layOut();
}

void TerminalPresenter::layOut() {
    const WindowSize size = currentWindowSize();
    layout_ = layoutFor(size.rows, size.columns);
    writer_.reset(layout_.rows, layout_.columns);
    marginsDrawn_ = false;
}

void TerminalPresenter::present(const Frame& frame) {
    cells_ = frame.cells;
    cursorRow_ = frame.cursorRow;
    cursorColumn_ = frame.cursorColumn;
    cursorVisible_ = frame.cursorVisible;
    cursorTall_ = frame.cursorLastLine - frame.cursorFirstLine >= kTallCursorLines;
    haveFrame_ = true;
    draw();
}

void TerminalPresenter::draw() {
    out_.clear();
    if (layout_.tooSmall || !cursorVisible_) setCursorMode(CursorMode::Hidden);
    if (layout_.tooSmall) {
        composeTooSmall(layout_, !seen_, depth_, picture_);
        marginsDrawn_ = false;
        writer_.draw(picture_, out_);
    } else {
        bool blinkHidden = static_cast<long>(std::floor(monotonicSeconds() / kBlinkHalfPeriod)) % 2 == 1;
        // The margins stay as drawn until the layout changes: only the
        // screen's cells are composed and compared.
        const ScreenWriter::Area screen{layout_.top, layout_.left, layout_.top + kScreenRows,
                                        layout_.left + kScreenColumns};
        if (marginsDrawn_) {
            composeScreen(layout_, cells_, blinkHidden, depth_, picture_);
        } else {
            composeWindow(layout_, cells_, blinkHidden, depth_, picture_);
        }
        writer_.draw(picture_, out_, marginsDrawn_ ? &screen : nullptr);
        marginsDrawn_ = true;
        seen_ = true;
        if (cursorVisible_) {
            writer_.moveCursor(layout_.top + cursorRow_ - 1, layout_.left + cursorColumn_ - 1, out_);
            setCursorMode(cursorTall_ ? CursorMode::Block : CursorMode::Underline);
        }
    }
    flush();
}

void TerminalPresenter::flush() {
    writeToTerminal(out_);
    out_.clear();
}

void TerminalPresenter::setCursorMode(CursorMode mode) {
    if (mode == cursorMode_) return;
    bool wasHidden = cursorMode_ != CursorMode::Underline && cursorMode_ != CursorMode::Block;
    cursorMode_ = mode;
    if (mode == CursorMode::Hidden) {
        out_ += caps_.hideCursor;
        return;
    }
    if (shapes_) {
        if (wasHidden) out_ += caps_.showCursor;
        out_ += mode == CursorMode::Block ? kBlockShape : kUnderlineShape;
    } else if (mode == CursorMode::Block && !caps_.tallCursor.empty()) {
        out_ += caps_.tallCursor;
    } else {
        out_ += caps_.showCursor;
    }
}

bool TerminalPresenter::wantsColourCount() const {
    // The Linux console knows no capability request and would print it.
    return caps_.colours > 0 && caps_.colours < 256 && !termStartsWith("linux");
}

void TerminalPresenter::useColours(int colours) {
    if (colours <= caps_.colours || depthFor(colours) == depth_) return;
    caps_.colours = colours;
    caps_.foreground = kAnyForeground;
    caps_.background = kAnyBackground;
    depth_ = depthFor(colours);
    writer_ = ScreenWriter(caps_);
    // Every cell again, in the new colours; the cursor's mode stays.
    layOut();
    if (haveFrame_) draw();
}

void TerminalPresenter::resized() {
    layOut();
    if (haveFrame_ || layout_.tooSmall) draw();
}

bool TerminalPresenter::placeOnScreen(Key& report) const {
    const auto cell = screenCellAt(layout_, report.row, report.column);
    if (!cell) return false;
    report.row = cell->first;
    report.column = cell->second;
    return true;
}

void TerminalPresenter::bell() { writeToTerminal(bell_); }

void TerminalPresenter::handBack() {
    out_ = caps_.resetAttributes + caps_.defaultColours;
    if (caps_.autoMargins && !caps_.eatsNewline) out_ += caps_.autoMarginsOn;
    out_ += cursorShapeReset_ + caps_.showCursor;
    writer_.moveCursor(layout_.rows - 1, 0, out_);
    flush();
    cursorMode_ = CursorMode::Unknown;
}

void TerminalPresenter::retake() {
    cursorMode_ = CursorMode::Unknown;
    resized();  // the window may have changed size meanwhile
}

std::string TerminalPresenter::resetSequence() const {
    std::string reset = caps_.resetAttributes + caps_.defaultColours + caps_.showCursor + cursorShapeReset_;
    if (caps_.autoMargins && !caps_.eatsNewline) reset += caps_.autoMarginsOn;
    return reset;
}
