// The presenter: frames composed into the window's picture, the writer's
// bytes for it sent in one write; curses only sets the terminal up, reads the
// keys and gives the terminal back.
#include "presenter.h"

#include <curses.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "monotonic_clock.h"

namespace {

constexpr double kBlinkHalfPeriod = 0.25;  // the foreground flashes at 2 Hz
constexpr int kEscDelayMillis = 25;        // Esc alone arrives at once, not after a second
// The console's cursor shape is a tall block from this many scan lines up.
constexpr int kTallCursorLines = 4;

// Cursor shapes by DECSCUSR: blinking block, blinking underline, default.
constexpr const char* kBlockShape = "\033[1 q";
constexpr const char* kUnderlineShape = "\033[3 q";
constexpr const char* kDefaultShape = "\033[0 q";
// The progressive keyboard protocol: "disambiguate escape codes" pushed on
// the alternate screen's own stack of modes, and popped again.
constexpr const char* kPushKeys = "\033[>1u";
constexpr const char* kPopKeys = "\033[<u";

bool termStartsWith(const char* prefix) {
    const char* term = termname();
    return term != nullptr && std::strncmp(term, prefix, std::strlen(prefix)) == 0;
}

// Terminal families that take DECSCUSR cursor shapes without saying so in
// their terminfo entry.
bool takesCursorShapes() {
    for (const char* family : {"xterm", "tmux", "screen", "rxvt"})
        if (termStartsWith(family)) return true;
    return false;
}

// putp writes through standard output's buffer, not curses' own: flush it
// so that the text goes out now, between curses' updates.
void send(const std::string& s) {
    if (s.empty()) return;
    putp(s.c_str());
    std::fflush(stdout);
}

// The whole text, however the terminal takes it; a terminal that has gone
// away takes nothing.
void writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            return;
        }
    }
}

}  // namespace

TerminalPresenter::TerminalPresenter() : caps_(terminalCapabilities()), writer_(caps_) {
    cbreak();
    noecho();
    nonl();
    flowControlOff();
    intrflush(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscDelayMillis);
    meta(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    depth_ = depthFor(caps_.colours);
    // The terminal's own default shape comes back with DECSCUSR 0 (terminfo's
    // Se often names a fixed shape instead).
    shapes_ = !terminfoString("Ss").empty() || takesCursorShapes();
    if (shapes_) cursorShapeReset_ = kDefaultShape;
    // Terminals open at 80 x 24: ask for the 25th row where that is allowed.
    if ((LINES < kScreenRows || COLS < kScreenColumns) && !termStartsWith("linux")) {
        std::string grow = "\033[8;" + std::to_string(std::max(LINES, kScreenRows)) + ";" +
                           std::to_string(std::max(COLS, kScreenColumns)) + "t";
        send(grow);
    }
    // Curses' first update takes the screen over (alternate screen, cleared);
    // every later byte is the writer's.
    wnoutrefresh(stdscr);
    doupdate();
    layOut();
}

// Ctrl+S and Ctrl+Q are keys here, not a pause of the output; curses keeps
// these modes as the program's own and brings them back after a suspension.
void TerminalPresenter::flowControlOff() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    def_prog_mode();
}

// Curses has nothing of its own to draw (its windows stay blank): after a
// resize it would clear the screen at the next key read, over the writer's
// picture, unless told that nothing is pending.
void TerminalPresenter::settleCurses() {
    untouchwin(stdscr);
    clearok(curscr, FALSE);
    clearok(stdscr, FALSE);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalPresenter::layOut() {
    layout_ = layoutFor(LINES, COLS);
    writer_.reset(layout_.rows, layout_.columns);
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
        writer_.draw(picture_, out_);
    } else {
        bool blinkHidden = static_cast<long>(std::floor(monotonicSeconds() / kBlinkHalfPeriod)) % 2 == 1;
        composeWindow(layout_, cells_, blinkHidden, depth_, picture_);
        seen_ = true;
        writer_.draw(picture_, out_);
        if (cursorVisible_) {
            writer_.moveCursor(layout_.top + cursorRow_ - 1, layout_.left + cursorColumn_ - 1, out_);
            setCursorMode(cursorTall_ ? CursorMode::Block : CursorMode::Underline);
        }
    }
    flush();
}

void TerminalPresenter::flush() {
    writeAll(out_);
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

void TerminalPresenter::resized() {
    settleCurses();
    layOut();
    if (haveFrame_ || layout_.tooSmall) draw();
}

void TerminalPresenter::bell() { beep(); }

void TerminalPresenter::sendNow(const std::string& bytes) { writeAll(bytes); }

void TerminalPresenter::useProgressiveKeys() {
    progressiveKeys_ = keysPushed_ = true;
    writeAll(kPushKeys);
}

void TerminalPresenter::handBack() {
    // Popped while the alternate screen, whose stack holds it, is still on.
    out_ = keysPushed_ ? kPopKeys : "";
    keysPushed_ = false;
    out_ += caps_.resetAttributes + caps_.defaultColours;
    if (caps_.autoMargins && !caps_.eatsNewline) out_ += caps_.autoMarginsOn;
    out_ += cursorShapeReset_ + caps_.showCursor;
    writer_.moveCursor(layout_.rows - 1, 0, out_);
    flush();
    cursorMode_ = CursorMode::Unknown;
}

void TerminalPresenter::suspend() {
    handBack();
    endwin();
}

void TerminalPresenter::resume() {
    doupdate();  // takes the terminal's program modes back
    // The keypad in numeric mode again (curses sends rmkx), whatever ran
    // meanwhile left it in: digits with Num Lock on, cursor keys with it off.
    keypad(stdscr, FALSE);
    // Onto the alternate screen's stack again, unless nothing popped it (a
    // stop from outside).
    if (progressiveKeys_ && !keysPushed_) {
        writeAll(kPushKeys);
        keysPushed_ = true;
    }
    cursorMode_ = CursorMode::Unknown;
    resized();  // the window may have changed size meanwhile
}

void TerminalPresenter::finish() {
    handBack();
    endwin();
}

std::string TerminalPresenter::resetSequence() const {
    std::string reset = progressiveKeys_ ? kPopKeys : "";
    reset += caps_.resetAttributes + caps_.defaultColours + caps_.showCursor + cursorShapeReset_;
    if (caps_.autoMargins && !caps_.eatsNewline) reset += caps_.autoMarginsOn;
    return reset + terminfoString("rmkx") + terminfoString("rmcup");
}
