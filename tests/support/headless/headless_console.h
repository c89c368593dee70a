// The console without a terminal, for tests: scripted keys, a virtual clock
// that only moves when the program waits, recorded sound, and a text dump of
// the screen to compare with golden files.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console.h"

// Thrown when the program waits for a key that the script no longer holds.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class HeadlessBackend : public ConsoleBackend {
public:
    double now() override { return clock_; }
    std::optional<Key> nextKey(double deadline) override;
    void present(const Frame& frame) override;
    void repaint() override { ++repaints; }

    // The next key arrives once the previous one has been taken.
    void type(Key key) {
        script_.push_back({key, pendingDelay_});
        pendingDelay_ = 0;
    }
    void type(uint8_t ch, uint8_t scan) { type(Key{ch, scan}); }
    // Printable text, each character with its PC scan code.
    void typeText(std::string_view text);
    // Mouse reports at a screen cell: a click is a press and its release.
    void click(int row, int column) {
        type(Key{0, 0, Mouse::Press, row, column});
        type(Key{0, 0, Mouse::Release, row, column});
    }
    void wheel(Mouse turn, int row = 12, int column = 40) { type(Key{0, 0, turn, row, column}); }
    // The next key arrives only `ticks` ticks after the previous one was taken
    // (or after now, for the first).
    void pauseTicks(long ticks) { pendingDelay_ += ticks / kTicksPerSecond; }
    bool scriptDone() const { return script_.empty(); }
    // Virtual seconds the program may wait with an empty script before the
    // wait throws ScriptExhausted.
    double idleLimit = 30.0;
    int presents = 0;
    int repaints = 0;  // times the display was to be drawn whole
    // The cells as the terminal would last have shown them.
    CellArray presented{};

private:
    struct Scripted {
        Key key;
        double delay;
    };
    std::deque<Scripted> script_;
    double pendingDelay_ = 0;
    double clock_ = 1000.0;
    double keyDueAt_ = -1;  // when the head of the script becomes available
    double idleSince_ = -1;
};

struct SoundEvent {
    enum Kind { Tone, Background, StopBackground } kind;
    int hertz = 0;
    double seconds = 0;
    std::vector<Note> notes;
};

class RecordingSound : public Sound {
public:
    void tone(int hertz, double seconds) override { events.push_back({SoundEvent::Tone, hertz, seconds, {}}); }
    void playBackground(const std::vector<Note>& notes) override {
        events.push_back({SoundEvent::Background, 0, 0, notes});
    }
    void stopBackground() override { events.push_back({SoundEvent::StopBackground, 0, 0, {}}); }
    std::vector<SoundEvent> events;
};

// A console on a headless backend with recorded sound.
struct HeadlessConsole {
    HeadlessBackend backend;
    RecordingSound sound;
    Console console{backend, sound};
};

// The PC scan code of a printable character (letters, digits, punctuation).
uint8_t scanCodeOf(char ch);

// Characters as UTF-8 rows, then the attributes as letters with a legend,
// then the cursor.
std::string dumpScreen(const Console& console);
std::string dumpCells(const CellArray& cells);
