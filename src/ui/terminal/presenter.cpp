// The curses presenter: looks compared cell by cell, one doupdate a frame.
#include "presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "monotonic_clock.h"
#include "terminfo.h"

namespace {

constexpr double kBlinkHalfPeriod = 0.25;  // the foreground flashes at 2 Hz
constexpr int kEscDelayMillis = 25;        // Esc alone arrives at once, not after a second
constexpr const char* kTooSmall = "Please make this window at least 80 columns by 25 rows.";
// The console's cursor shape is a tall block from this many scan lines up.
constexpr int kTallCursorLines = 4;

// Cursor shapes by DECSCUSR: blinking block, blinking underline, default.
constexpr const char* kBlockShape = "\033[1 q";
constexpr const char* kUnderlineShape = "\033[3 q";
constexpr const char* kDefaultShape = "\033[0 q";
constexpr const char* kKeypadNumeric = "\033>";

// Terminfo padding ("$<5>") means nothing to a terminal emulator.
std::string withoutPadding(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            std::size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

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

}  // namespace

TerminalPresenter::TerminalPresenter() {
    cbreak();
    noecho();
    nonl();
    flowControlOff();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscDelayMillis);
    meta(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    setUpColours();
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

void TerminalPresenter::setUpColours() {
    if (!has_colors() || start_color() == ERR) {
        depth_ = ColourDepth::None;
        return;
    }
    depth_ = depthFor(COLORS, COLOR_PAIRS);
    if (depth_ == ColourDepth::None) return;
    assume_default_colors(terminalColour(depth_, Colour::White), terminalColour(depth_, Colour::Black));
    for (int pair = 1; pair < pairCount(depth_); ++pair) {
        int fg = 0, bg = 0;
        pairColours(depth_, pair, fg, bg);
        init_pair(static_cast<short>(pair), static_cast<short>(terminalColour(depth_, fg)),
                  static_cast<short>(terminalColour(depth_, bg)));
    }
}

// Enabling the function keys also puts many terminals' keypads into
// application mode, where keypad digits no longer arrive as digits. Back to
// numeric mode: digits with Num Lock on, cursor keys with it off, as on a PC.
void TerminalPresenter::keypadNumeric() {
    if (terminfoString("smkx").find("\033=") != std::string::npos) send(kKeypadNumeric);
}

void TerminalPresenter::afterRead() {
    if (!keypadPending_) return;
    keypadPending_ = false;
    keypadNumeric();
}

void TerminalPresenter::layOut() {
    tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
    top_ = tooSmall_ ? 0 : (LINES - kScreenRows) / 2;
    left_ = tooSmall_ ? 0 : (COLS - kScreenColumns) / 2;
    drawnValid_ = false;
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
    if (tooSmall_) {
        drawTooSmall();
    } else {
        drawCells();
        placeCursor();
    }
    wnoutrefresh(stdscr);
    doupdate();
}

bool TerminalPresenter::sameBackground(short a, short b) const {
    if (depth_ == ColourDepth::None) return a == b;
    int foregroundA = 0, backgroundA = 0, foregroundB = 0, backgroundB = 0;
    pairColours(depth_, a, foregroundA, backgroundA);
    pairColours(depth_, b, foregroundB, backgroundB);
    return backgroundA == backgroundB;
}

void TerminalPresenter::drawCells() {
    if (!drawnValid_) werase(stdscr);
    bool blinkHidden = static_cast<long>(std::floor(monotonicSeconds() / kBlinkHalfPeriod)) % 2 == 1;
    // A blank shows only its background, so it takes the colour pair of the
    // cell drawn before it when their backgrounds agree: the glitter fields
    // then cost no colour change per twinkling star.
    short previousPair = -1;
    for (int i = 0; i < kScreenCells; ++i) {
        CellLook look = lookOf(cells_[i], blinkHidden, depth_);
        if (drawnValid_ && look == drawn_[i]) continue;
        drawn_[i] = look;
        short pair = look.pair;
        if (look.glyph == U' ' && !look.bold && !look.reverse && previousPair >= 0 &&
            sameBackground(previousPair, look.pair))
            pair = previousPair;
        previousPair = pair;
        wchar_t text[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
        attr_t attrs = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        mvwadd_wch(stdscr, top_ + i / kScreenColumns, left_ + i % kScreenColumns, &cc);
    }
    drawnValid_ = true;
}

void TerminalPresenter::drawTooSmall() {
    if (drawnValid_) return;  // shown already
    werase(stdscr);
    setCursorMode(CursorMode::Hidden);
    // Word-wrapped into the window, centred on it.
    std::string text = kTooSmall;
    std::vector<std::string> rows;
    int width = std::max(COLS, 1);
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (static_cast<int>(cut) > width) {
            cut = text.rfind(' ', width);
            if (cut == std::string::npos || cut == 0) cut = width;
        }
        rows.push_back(text.substr(0, cut));
        text.erase(0, cut);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    }
    int row = std::max((LINES - static_cast<int>(rows.size())) / 2, 0);
    for (const std::string& line : rows) {
        if (row >= LINES) break;
        mvwaddstr(stdscr, row++, std::max((COLS - static_cast<int>(line.size())) / 2, 0), line.c_str());
    }
    drawnValid_ = true;
}

void TerminalPresenter::placeCursor() {
    if (!cursorVisible_) {
        setCursorMode(CursorMode::Hidden);
        leaveok(stdscr, TRUE);
        return;
    }
    setCursorMode(cursorTall_ ? CursorMode::Block : CursorMode::Underline);
    leaveok(stdscr, FALSE);
    wmove(stdscr, top_ + cursorRow_ - 1, left_ + cursorColumn_ - 1);
}

void TerminalPresenter::setCursorMode(CursorMode mode) {
    if (mode == cursorMode_) return;
    cursorMode_ = mode;
    if (mode == CursorMode::Hidden) {
        curs_set(0);
        return;
    }
    if (shapes_) {
        curs_set(1);
        send(mode == CursorMode::Block ? kBlockShape : kUnderlineShape);
    } else if (mode == CursorMode::Block) {
        if (curs_set(2) == ERR) curs_set(1);
    } else {
        curs_set(1);
    }
}

void TerminalPresenter::resized() {
    werase(stdscr);
    layOut();
    if (haveFrame_) draw();
}

void TerminalPresenter::bell() { beep(); }

void TerminalPresenter::suspend() {
    send(cursorShapeReset_);
    curs_set(1);
    endwin();
}

void TerminalPresenter::resume() {
    doupdate();  // takes the terminal's program modes back
    keypadPending_ = true;
    cursorMode_ = CursorMode::Unknown;
    clearok(curscr, TRUE);
    resized();  // the window may have changed size meanwhile
}

void TerminalPresenter::finish() {
    send(cursorShapeReset_);
    curs_set(1);
    endwin();
}

std::string TerminalPresenter::resetSequence() const {
    std::string reset = terminfoString("sgr0") + terminfoString("cnorm") + cursorShapeReset_ + terminfoString("rmkx") +
                        terminfoString("rmcup");
    return withoutPadding(reset);
}
