// Puts the console's frames on the terminal: code page 437 glyphs in colour,
// blinking made here, the cursor's visibility and shape, the picture centred
// in a larger window and a request to enlarge a smaller one. Curses sets the
// terminal up and reads the keys; the output is the screen writer's, one
// write per frame, nothing when nothing changed.
#pragma once

#include <string>
#include <vector>

#include "cell_look.h"
#include "console.h"
#include "screen_writer.h"
#include "window_picture.h"

class TerminalPresenter {
public:
    // Sets up modes on the curses screen already opened.
    TerminalPresenter();

    void present(const Frame& frame);
    // The window changed size (KEY_RESIZE): lay out and draw again.
    void resized();
    void bell();
    // Leaves curses mode for a suspension; `resume` takes it back and redraws.
    void suspend();
    void resume();
    // Ends curses mode and puts the cursor's shape back.
    void finish();

    // Writes `bytes` to the terminal at once (the start-up queries).
    void sendNow(const std::string& bytes);
    // Turns on the progressive keyboard protocol's unambiguous escape codes
    // for the rest of the run: pushed now and after every suspension, popped
    // whenever the terminal is handed back.
    void useProgressiveKeys();

    // What leaves the terminal's screen as found, for a crash handler.
    std::string resetSequence() const;
    // The window cannot show the whole screen (and says so).
    bool tooSmall() const { return layout_.tooSmall; }
    // No frame has been seen yet: the window has been too small from the start.
    bool nothingSeen() const { return !seen_; }

private:
    enum class CursorMode { Unknown, Hidden, Underline, Block };
    void flowControlOff();
    void settleCurses();
    void layOut();
    void draw();
    void setCursorMode(CursorMode mode);
    // Puts the terminal's pen, cursor and margins back as curses expects them.
    void handBack();
    void flush();

    TerminalCapabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    std::string cursorShapeReset_;  // empty when the terminal takes no shape requests
    bool shapes_ = false;

    // The last frame, kept to draw again after a resize or a suspension.
    CellArray cells_{};
    int cursorRow_ = 1, cursorColumn_ = 1;
    bool cursorVisible_ = false;
    bool cursorTall_ = false;
    bool haveFrame_ = false;
    bool seen_ = false;  // a frame has been drawn in a window large enough

    WindowLayout layout_;
    std::vector<CellLook> picture_;
    ScreenWriter writer_;
    std::string out_;  // the frame's bytes
    CursorMode cursorMode_ = CursorMode::Unknown;
    bool progressiveKeys_ = false;
    bool keysPushed_ = false;  // pushed and not popped since
};
