// The modes the program puts the terminal in, set and unset in this one
// place: the line discipline's raw input (termios), the alternate screen, the
// keypad in numeric mode, eight-bit input, the progressive keyboard protocol
// and the mouse reports; and the text that unsets them for a crash handler.
#pragma once

#include <termios.h>

#include <string>

// `found` changed for the program: characters as typed, one at a time,
// without echo, CR and NL translation or flow control (Ctrl+S and Ctrl+Q
// are keys); Ctrl-C, Ctrl-\ and Ctrl-Z still signal, without flushing what
// was typed.
termios programModes(const termios& found);

class TerminalModes {
public:
    // `found`: the modes to give back. The terminal type must be loaded.
    explicit TerminalModes(const termios& found);

    // Takes the terminal, at the start and after a suspension: the program's
    // modes, the alternate screen, cleared, the keypad in numeric mode
    // (digits with Num Lock on, cursor keys with it off, as on a PC), the
    // keyboard protocol pushed and the mouse reported when they are in use.
    void enter();
    // After a stop the program did not ask for, when someone else may have
    // had the terminal meanwhile: the modes again, on the same screen.
    void reassert();
    // Gives the terminal back as it was found: the mouse reports off, the
    // keyboard protocol popped while the alternate screen, whose stack holds
    // it, is still on; the main screen; the modes found.
    void leave();

    // Turns on the progressive keyboard protocol's unambiguous escape codes
    // for the rest of the run: pushed now and by every later `enter`.
    void useProgressiveKeys();
    // Turns on the mouse reports (presses and releases of the buttons and
    // the wheel, in the SGR form) for the rest of the run: now and by every
    // later `enter`, off again by every `leave`.
    void useMouse();

    // What `leave` sends, for a crash handler (which restores the modes
    // found itself).
    std::string resetSequence() const;

private:
    void pushKeys();

    termios found_;
    std::string leave_;  // the main screen back, the keypad as found
    bool progressiveKeys_ = false;
    bool keysPushed_ = false;  // pushed and not popped since
    bool mouse_ = false;
};
