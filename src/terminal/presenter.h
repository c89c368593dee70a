// Puts the console's frames on the terminal: code page 437 glyphs in colour,
// blinking made here, the cursor's visibility and shape, the picture centred
// in a larger window and a request to enlarge a smaller one. The terminal's
// modes are the session's; the output is the screen writer's, one write per
// frame, nothing when nothing changed.
#pragma once

#include <string>
#include <vector>

#include "cell_look.h"
#include "console.h"
#include "screen_writer.h"
#include "window_picture.h"

class TerminalPresenter {
public:
    // For the terminal type loaded; asks a window smaller than the screen
    // to grow.
    TerminalPresenter();

    void present(const Frame& frame);
    // The window changed size (SIGWINCH): lay out and draw again.
    void resized();
    void bell();
    // Puts the terminal's pen, cursor and margins back as found, the cursor
    // on the bottom row, before the terminal is handed back.
    void handBack();
    // The terminal has been taken again (after a suspension, or a stop from
    // outside that may have spoilt the screen): knowing nothing of what it
    // shows, draws it all.
    void retake();

    // Whether the terminal may have more colours than its description says
    // (xterm sets TERM=xterm, 8 colours, whatever it can): worth asking.
    bool wantsColourCount() const;
    // The terminal says it has `colours` colours: beyond its description's,
    // they are used from now on, and the screen drawn again in them.
    void useColours(int colours);

    // What `handBack` sends, for a crash handler.
    std::string resetSequence() const;
    // A mouse report's window cell made the screen's; false when it lies
    // outside the screen.
    bool placeOnScreen(Key& report) const;
    // The window cannot show the whole screen (and says so).
    bool tooSmall() const { return layout_.tooSmall; }
    // No frame has been seen yet: the window has been too small from the start.
    bool nothingSeen() const { return !seen_; }

private:
    enum class CursorMode { Unknown, Hidden, Underline, Block };
    void layOut();
    void draw();
    void setCursorMode(CursorMode mode);
    void flush();

    TerminalCapabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    std::string cursorShapeReset_;  // empty when the terminal takes no shape requests
    bool shapes_ = false;
    std::string bell_;

    // The last frame, kept to draw again after a resize or a suspension.
    CellArray cells_{};
    int cursorRow_ = 1, cursorColumn_ = 1;
    bool cursorVisible_ = false;
    bool cursorTall_ = false;
    bool haveFrame_ = false;
    bool seen_ = false;  // a frame has been drawn in a window large enough

    WindowLayout layout_;
    std::vector<CellLook> picture_;
    bool marginsDrawn_ = false;  // the picture's margins are composed and drawn for this layout
    ScreenWriter writer_;
    std::string out_;  // the frame's bytes
    CursorMode cursorMode_ = CursorMode::Unknown;
};
