// What the terminal sends, as PC keystrokes: characters one by one, and the
// escape sequences of the cursor block, the editing keys and F1 to F12 with
// their modifiers as xterm, the VT220, rxvt, the Linux console, tmux and
// screen send them, whatever the terminal type says. Any other complete
// escape sequence is a key with no PC meaning, never Esc; ESC followed at
// once by a character is Alt with that character. Mouse reports (SGR, and the
// older three-character form) come out as keys with their mouse part set and
// the terminal's cell in row and column, never as characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"

// A sequence the terminal description gives for a key, tried before the
// common ones.
struct KeySequence {
    std::u32string sequence;
    Key key;
};

struct DecodedKey {
    // Characters of the input used; 0 when the input so far is the start of
    // a longer sequence and more should be waited for.
    std::size_t length = 0;
    // Nothing for input with no PC meaning, which is dropped all the same.
    std::optional<Key> key;
    // While waiting: a sequence has begun (its introducer has come), so the
    // rest is worth waiting for longer than for what may follow a lone Esc.
    bool sequenceBegun = false;
};

// The first key at the start of `input` (characters as read, code points).
// `final` says nothing more is coming soon (the wait is over): a lone ESC is
// then Esc and an unfinished sequence is taken as it stands, so that the
// length is never 0.
DecodedKey decodeKey(std::u32string_view input, bool final, const std::vector<KeySequence>& described = {});

// The terminal's answers to the start-up queries: whether it speaks the
// progressive keyboard protocol (ESC [ ? flags u), how many colours it has
// (its capability answer, ESC P 1 + r name = value ESC \, for "colors" or
// "Co", or its palette's colour 255, ESC ] 4 ; 255 ; ...) and its device
// attributes (ESC [ ? ... c), which every terminal of the VT100's line gives
// and which therefore tell that every answer is in.
struct QueryAnswers {
    bool progressiveKeys = false;
    int colours = 0;  // 0 when not told
    bool deviceAttributes = false;
};
// Takes the whole answers out of `input` wherever they stand; the keys typed
// around them stay, as does an answer not yet whole.
QueryAnswers takeQueryAnswers(std::u32string& input);
// The requests for the number of colours, to be sent before the device
// attributes' request.
std::string coloursQuery();

// The wait for the rest of a key after ESC: `ESCDELAY` from the environment
// in milliseconds, as curses programs honour it, or 25 ms.
double escDelaySeconds(const char* escDelayVariable);
