// The text console the program draws on and reads keys from: an 80 x 25
// matrix of code page 437 cells with attributes, a cursor, cursor-based output
// in a current colour, keys as (character, scan code), tones, and the 18.2 Hz
// tick that runs the background effects during every wait. The console itself
// is pure memory; a ConsoleBackend puts it on a real terminal or, in tests,
// replays scripted keys on a virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music.h"
#include "pc_keys.h"

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScreenCells = kScreenRows * kScreenColumns;

// The PC timer rate: 1,193,180 / 65,536 ticks a second.
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

namespace Colour {
constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, White = 7;
constexpr int Grey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12;
constexpr int LightMagenta = 13, Yellow = 14, BrightWhite = 15;
constexpr int Blinking = 16;  // added to a foreground colour
}  // namespace Colour

struct ScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 7;
    bool operator==(const ScreenCell&) const = default;
};

using CellArray = std::array<ScreenCell, kScreenCells>;

// An off-screen screen with the same row-major, 80-column layout.
struct CellBuffer {
    CellArray cells{};
    ScreenCell& at(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
    const ScreenCell& at(int row, int column) const { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
};

// Foreground 0-31 (16-31 blinking), background 0-7.
uint8_t makeAttribute(int foreground, int background);

// An inclusive rectangle of 1-based rows and columns; empty when bottom < top.
struct Rect {
    int top = 1, left = 1, bottom = 0, right = 0;
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};

constexpr Rect kWholeScreen{1, 1, kScreenRows, kScreenColumns};

// What a mouse report says: the first button pressed or let go, or the
// wheel turned. Other buttons and motion are never reported.
enum class Mouse : uint8_t { None, Press, Release, WheelUp, WheelDown };

// A keystroke: extended keys have character 0. A mouse report travels the
// same way, with the cell it happened on; the console turns it into the key
// of the click target it hit before any screen reads it, and such a key
// still tells where the click was.
struct Key {
    uint8_t ch = 0;
    uint8_t scan = 0;
    Mouse mouse = Mouse::None;
    int row = 0, column = 0;  // the report's cell, 1-based
    bool operator==(const Key&) const = default;
};

// One delay unit of the page transitions, in seconds: a pause of 40 x 1000
// units lasts 40 ms.
constexpr double kDelayUnitSeconds = 1e-6;

// What a backend shows: the cells and the cursor.
struct Frame {
    const CellArray& cells;
    int cursorRow;
    int cursorColumn;
    bool cursorVisible;
    int cursorFirstLine;
    int cursorLastLine;
};

// The platform side of the console.
class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Monotonic time in seconds.
    virtual double now() = 0;
    // Returns a key as soon as one is typed, or nothing once the clock has
    // reached `deadline`; a deadline in the past only looks.
    virtual std::optional<Key> nextKey(double deadline) = 0;
    // Puts the frame on the display; called at most once a tick and before
    // every wait. Only what changed needs to reach the display.
    virtual void present(const Frame& frame) = 0;
    // Whether a key has begun to arrive and is not whole yet (an Esc that
    // may start a longer key).
    virtual bool keyBegun() { return false; }
    // The display may show what others wrote over it (Ctrl-L was typed):
    // the next frame, or this moment's, is drawn whole.
    virtual void repaint() {}
};

// The tone generator. Calls return at once; the console waits out tone
// durations itself, in ticks.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void tone(int hertz, double seconds) = 0;
    // Plays the notes on their own; a tune already playing is stopped first.
    virtual void playBackground(const std::vector<Note>& notes) = 0;
    virtual void stopBackground() = 0;
};

class Console;

// A registered tick handler, click target or wheel mapping; it is removed
// when its handle goes, so it never outlives what it captures or the screen
// that made it. Movable, not copyable.
class ConsoleHandle {
public:
    ConsoleHandle() = default;
    ConsoleHandle(ConsoleHandle&& other) noexcept : console_(other.console_), id_(other.id_) {
        other.console_ = nullptr;
    }
    ConsoleHandle& operator=(ConsoleHandle&& other) noexcept;
    ConsoleHandle(const ConsoleHandle&) = delete;
    ConsoleHandle& operator=(const ConsoleHandle&) = delete;
    ~ConsoleHandle() { reset(); }
    // Removes the registration now; the handle is then empty.
    void reset();
    explicit operator bool() const { return console_ != nullptr; }

private:
    friend class Console;
    ConsoleHandle(Console& console, int id) : console_(&console), id_(id) {}
    Console* console_ = nullptr;
    int id_ = 0;
};
using TickHandle = ConsoleHandle;

// Keystrokes that may wait to be read, as in a PC's keyboard buffer.
constexpr std::size_t kKeyBufferSize = 15;

class Console {
public:
    Console(ConsoleBackend& backend, Sound& sound);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Cursor-based output.
    void setColour(int foreground, int background);
    void setBackground(int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    void moveCursor(int row, int column);
    void moveCursorToColumn(int column);
    int cursorColumn() const { return cursorColumn_; }
    int cursorRow() const { return cursorRow_; }
    void setCursorShape(bool visible, int firstLine, int lastLine);
    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }
    int cursorFirstLine() const { return cursorFirst_; }
    int cursorLastLine() const { return cursorLast_; }
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void clearScreen();
    void setTextViewport(int firstRow, int lastRow);

    // Direct cell access: no cursor, no current colour.
    ScreenCell cellAt(int row, int column) const { return cells_[index(row, column)]; }
    void putCell(int row, int column, ScreenCell cell) { cells_[index(row, column)] = cell; }
    const CellArray& cells() const { return cells_; }
    CellArray& cells() { return cells_; }

    // Keyboard.
    Key readKey();
    std::string pollKey();
    // As pollKey, but a key that has begun to arrive is first waited for
    // until it is whole (at most the escape delay), so that a lone Esc counts
    // at this look and an arrow key is still one key.
    std::string pollWholeKey();
    void waitForKey();

    // Sound.
    void playTone(int hertz, int ticks);
    void playMusic(std::string_view music);

    // Waits `units` delay units while the ticks go on.
    void pause(long units);
    // Waits `ticks` ticks; keys typed meanwhile stay queued.
    void waitTicks(long ticks);

    // Tick handlers run in the main flow, from every wait, until their handle
    // is reset or destroyed. The console must outlive the handles.
    [[nodiscard]] TickHandle addTickHandler(std::function<void()> handler);
    long tickCount() const { return ticks_; }

    // The mouse as a second way to press the keys a screen takes. A click
    // (a press of the first button) inside `area` arrives as `key`, with the
    // click's cell in its row and column; where targets overlap, the latest
    // wins, and a target without a key swallows the clicks on it (a box over
    // what lies beneath). Reports are judged when they arrive: a click on no
    // target, a release, or a wheel turn while no wheel keys are set never
    // becomes a key at all.
    [[nodiscard]] ConsoleHandle addClickTarget(Rect area, std::optional<Key> key);
    // The wheel arrives as these keys while the handle lives; the latest wins.
    [[nodiscard]] ConsoleHandle setWheelKeys(Key up, Key down);
    // Queues the keys that have arrived so far, so that the mouse reports
    // among them meet the targets of this moment (none, after a screen that
    // read no keys).
    void takeArrivedKeys();

    // Runs due ticks and shows the screen; every wait calls it.
    void service();

private:
    friend class ConsoleHandle;
    void removeRegistration(int id);
    // The key a report from the backend stands for, if any. Ctrl-L is no
    // screen's key: it has the display drawn whole, wherever it is typed.
    std::optional<Key> arrived(const Key& key);
    static int index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
    void putChar(uint8_t ch);
    void lineEnd();
    void scrollViewport();
    void runDueTicks();
    void present();
    // Waits for a key until `deadline` (or only looks when it has passed),
    // queueing what arrives; returns whether the queue holds a key.
    bool gatherKeys(double deadline);
    // Waits until `deadline`, queueing every key that arrives meanwhile.
    void queueKeysUntil(double deadline);

    ConsoleBackend& backend_;
    Sound& sound_;
    CellArray cells_{};
    int foreground_ = Colour::White, background_ = Colour::Black;
    int cursorRow_ = 1, cursorColumn_ = 1;
    bool cursorVisible_ = false;
    int cursorFirst_ = 6, cursorLast_ = 7;
    int viewportTop_ = 1, viewportBottom_ = kScreenRows;
    std::vector<Key> queue_;
    struct Handler {
        int id;
        std::function<void()> run;
    };
    std::vector<Handler> handlers_;
    struct ClickTarget {
        int id;
        Rect area;
        std::optional<Key> key;
    };
    std::vector<ClickTarget> clickTargets_;
    struct WheelKeys {
        int id;
        Key up, down;
    };
    std::vector<WheelKeys> wheelKeys_;
    int nextHandlerId_ = 1;
    long ticks_ = 0;
    long presentedAtTick_ = -1;
    double nextTickAt_ = 0;
};
