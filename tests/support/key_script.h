// Key scripts for screen tests: keys, repeated keys and typed text in the
// order they are pressed, handed to the headless backend at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless_console.h"

namespace Keys {
const Key R{'R', printableScanCode('R')}, r{'r', printableScanCode('r')}, Q{'q', printableScanCode('q')};
const Key Enter{KeyChar::Enter, Scan::Enter}, Esc{KeyChar::Esc, Scan::Esc};
const Key Up{0, Scan::Up}, Down{0, Scan::Down}, Right{0, Scan::Right};
const Key PgUp{0, Scan::PgUp}, PgDn{0, Scan::PgDn}, F3{0, Scan::F3};
}  // namespace Keys

struct KeyScript {
    struct Press {
        Key key;
        long pauseTicks = 0;  // before the key arrives
    };
    std::vector<Press> presses;

    KeyScript& operator()(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) presses.push_back({key, 0});
        return *this;
    }
    KeyScript& text(const std::string& typed) {
        for (char ch : typed) presses.push_back({Key{static_cast<uint8_t>(ch), scanCodeOf(ch)}, 0});
        return *this;
    }
    // The key after a pause, for a screen that discards keys typed ahead.
    KeyScript& later(Key key) {
        presses.push_back({key, kPauseTicks});
        return *this;
    }
    // A click at a screen cell: the press and its release, after `pause`
    // ticks.
    KeyScript& click(int row, int column, long pause = 0) {
        presses.push_back({Key{0, 0, Mouse::Press, row, column}, pause});
        presses.push_back({Key{0, 0, Mouse::Release, row, column}, 0});
        return *this;
    }
    KeyScript& operator+=(const KeyScript& more) {
        presses.insert(presses.end(), more.presses.begin(), more.presses.end());
        return *this;
    }
    void typeInto(HeadlessBackend& backend) const {
        for (const Press& press : presses) {
            backend.pauseTicks(press.pauseTicks);
            backend.type(press.key);
        }
    }
    static constexpr long kPauseTicks = 5;
};

inline KeyScript operator+(KeyScript a, const KeyScript& b) { return a += b; }

// A headless console whose backend runs an action as each key is taken: a
// test's way to change the world between two keystrokes.
struct ActingBackend : HeadlessBackend {
    std::function<void(const Key&)> onKey;
    std::optional<Key> nextKey(double deadline) override {
        std::optional<Key> key = HeadlessBackend::nextKey(deadline);
        if (key && onKey) onKey(*key);
        return key;
    }
};

struct ActingConsole {
    ActingBackend backend;
    RecordingSound sound;
    Console console{backend, sound};
};
