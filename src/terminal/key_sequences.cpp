// Decoding terminal input into PC keystrokes: control sequence introducer
// (ESC [) and single shift (ESC O) sequences parsed by their structure, the
// terminal description's own sequences tried first, strings the terminal
// sends about itself skipped whole.
#include "key_sequences.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "key_map.h"

namespace {

constexpr char32_t kEscape = 0x1B, kBell = 0x07;
constexpr std::size_t kLongestSequence = 64, kLongestString = 512;
constexpr double kDefaultEscDelay = 0.025;
constexpr int kLargestParameter = 99999;  // the keypad's key numbers run to 57427

// The cursor block and editing keys, and their PC scan codes plain, with
// Ctrl and with Alt (0 where the PC has none).
enum class BlockKey { Up, Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete, Centre };
struct BlockScans {
    uint8_t plain, ctrl, alt;
};
constexpr BlockScans kBlockScans[] = {
    {Scan::Up, 141, 152},     {Scan::Down, 145, 160},   {Scan::Left, 115, 155}, {Scan::Right, 116, 157},
    {Scan::Home, 119, 151},   {Scan::End, 117, 159},    {Scan::PgUp, 132, 153}, {Scan::PgDn, 118, 161},
    {Scan::Insert, 146, 162}, {Scan::Delete, 147, 163}, {Scan::Centre, 143, 0},
};
// rxvt's modified arrows end in 'a' to 'd' instead of 'A' to 'D'.
constexpr BlockKey kRxvtArrows[] = {BlockKey::Up, BlockKey::Down, BlockKey::Right, BlockKey::Left};

struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};

// The xterm modifier parameter: 1 + the sum of shift 1, alt 2, ctrl 4,
// meta 8 (taken as alt).
Modifiers modifiersOf(int parameter, bool alt) {
    int bits = std::max(parameter - 1, 0);
    return {(bits & 1) != 0, alt || (bits & 10) != 0, (bits & 4) != 0};
}

Key blockKey(BlockKey key, Modifiers m) {
    const BlockScans& s = kBlockScans[static_cast<int>(key)];
    if (m.alt && s.alt != 0) return Key{0, s.alt};
    if (m.ctrl) return Key{0, s.ctrl};
    return Key{0, s.plain};  // with Shift too, as on a PC
}

// F1 to F12.
Key functionKey(int n, Modifiers m) {
    const bool high = n > 10;
    const int i = high ? n - 11 : n - 1;
    uint8_t base = high ? Scan::F11 : Scan::F1;
    if (m.alt) {
        base = high ? Scan::AltF11 : Scan::AltF1;
    } else if (m.ctrl) {
        base = high ? Scan::CtrlF11 : Scan::CtrlF1;
    } else if (m.shift) {
        base = high ? Scan::ShiftF11 : Scan::ShiftF1;
    }
    return Key{0, static_cast<uint8_t>(base + i)};
}

// Alt with a character: the key's scan code with no character, as a PC's
// keyboard gives it.
std::optional<Key> altKey(char32_t c) {
    constexpr std::u32string_view kDigitRow = U"1234567890-=";
    constexpr uint8_t kAltDigitRow = 120;
    if (c >= 1 && c <= 26 && c != '\t' && c != '\r' && c != '\n' && c != 8) c = 'a' + c - 1;  // Ctrl+Alt
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (auto at = kDigitRow.find(c); at != std::u32string_view::npos)
        return Key{0, static_cast<uint8_t>(kAltDigitRow + at)};
    switch (c) {
        case '\r':
        case '\n':
            return Key{0, Scan::Enter};
        case 8:
        case 0x7F:
            return Key{0, Scan::Backspace};
        case '\t':
            return Key{0, 165};
        case kEscape:
            return Key{0, Scan::Esc};
        default:
            break;
    }
    if (c < 0x7F) {
        if (uint8_t scan = printableScanCode(static_cast<char>(c)); scan != 0) return Key{0, scan};
    }
    return std::nullopt;
}

DecodedKey taken(std::size_t length, std::optional<Key> key) { return {length, key, false}; }
DecodedKey waitFor(bool begun) { return {0, std::nullopt, begun}; }

// The numeric parameters of a sequence, each the first of its ':'-separated
// parts (the progressive keyboard protocol puts alternate keys and event
// types there); nothing when it holds other parameter bytes (a private
// marker such as '<' or '?').
std::optional<std::vector<int>> parameters(std::u32string_view text) {
    std::vector<int> values{0};
    bool given = false, part = false;
    for (char32_t c : text) {
        if (c == ';') {
            values.push_back(0);
            part = false;
        } else if (c == ':') {
            part = true;
        } else if (c >= '0' && c <= '9') {
            if (!part) values.back() = std::min(values.back() * 10 + static_cast<int>(c - '0'), kLargestParameter);
            given = true;
        } else {
            return std::nullopt;
        }
    }
    if (!given && values.size() == 1) values.clear();
    return values;
}

int parameterOr(const std::vector<int>& values, std::size_t at, int fallback) {
    return at < values.size() && values[at] != 0 ? values[at] : fallback;
}

// The keys of the VT220's numbered sequences (ESC [ n ~), rxvt's among them.
std::optional<Key> numberedKey(int n, Modifiers m) {
    static constexpr BlockKey kEditing[] = {BlockKey::Home, BlockKey::Insert, BlockKey::Delete, BlockKey::End,
                                            BlockKey::PgUp, BlockKey::PgDn,   BlockKey::Home,   BlockKey::End};
    if (n >= 1 && n <= 8) return blockKey(kEditing[n - 1], m);
    // F1-F5 at 11-15, F6-F10 at 17-21, F11 and F12 at 23 and 24.
    static constexpr int kFunctions[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int f = 0; f < 12; ++f)
        if (kFunctions[f] == n) return functionKey(f + 1, m);
    // rxvt's shifted F3-F10.
    static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int f = 0; f < 8; ++f) {
        if (kShifted[f] == n) {
            Modifiers shifted = m;
            shifted.shift = true;
            return functionKey(f + 3, shifted);
        }
    }
    return std::nullopt;
}

std::optional<BlockKey> letterKey(char32_t final) {
    switch (final) {
        case 'A':
            return BlockKey::Up;
        case 'B':
            return BlockKey::Down;
        case 'C':
            return BlockKey::Right;
        case 'D':
            return BlockKey::Left;
        case 'H':
            return BlockKey::Home;
        case 'F':
            return BlockKey::End;
        case 'E':
        case 'G':
            return BlockKey::Centre;
        default:
            return std::nullopt;
    }
}

// Ctrl with a character, as a PC's keyboard gives it: the letters and the
// few other keys that make control codes.
std::optional<Key> ctrlKey(char32_t c) {
    if (c == '[') return Key{KeyChar::Esc, 26};  // not the Esc key: its own scan code
    if (c == '2' || c == '@') return keyOfCharacter(0);
    if (c == '6') return keyOfCharacter(30);
    if (c == '-') return keyOfCharacter(31);
    if ((c >= 'a' && c <= 'z') || (c >= '\\' && c <= '_')) return keyOfCharacter(static_cast<int>(c & 0x1F));
    return std::nullopt;
}

// The progressive keyboard protocol's numbers for the keypad's keys, from
// 0 on: the digits, then these characters, then Enter and the cursor keys.
constexpr int kKeypadFirst = 57399, kKeypadEnter = 57414, kKeypadLast = 57427;
constexpr std::u32string_view kKeypadCharacters = U"0123456789./*-+";
constexpr BlockKey kKeypadBlock[] = {BlockKey::Left,   BlockKey::Right,  BlockKey::Up,    BlockKey::Down,
                                     BlockKey::PgUp,   BlockKey::PgDn,   BlockKey::Home,  BlockKey::End,
                                     BlockKey::Insert, BlockKey::Delete, BlockKey::Centre};

std::optional<Key> keypadKey(int code, Modifiers m) {
    const int i = code - kKeypadFirst;
    if (i < static_cast<int>(kKeypadCharacters.size())) return keyOfCharacter(kKeypadCharacters[i]);
    if (code == kKeypadEnter) return Key{KeyChar::Enter, Scan::Enter};
    if (code == kKeypadEnter + 1) return keyOfCharacter('=');
    if (code == kKeypadEnter + 2) return keyOfCharacter(',');
    return blockKey(kKeypadBlock[code - kKeypadEnter - 3], m);
}

// A key of the progressive keyboard protocol (ESC [ code ; modifiers u):
// Esc, Enter, Tab and Backspace, a character with Ctrl or Alt, or a key of
// the keypad. The function keys beyond F12, the media keys and the
// modifiers alone have no PC meaning.
std::optional<Key> progressiveKey(int code, Modifiers m) {
    if (code >= kKeypadFirst && code <= kKeypadLast) return keypadKey(code, m);
    switch (code) {
        case KeyChar::Esc:
            return m.alt ? Key{0, Scan::Esc} : Key{KeyChar::Esc, Scan::Esc};
        case KeyChar::Enter:
            return m.alt ? Key{0, Scan::Enter} : m.ctrl ? Key{'\n', Scan::Enter} : Key{KeyChar::Enter, Scan::Enter};
        case KeyChar::Tab:
            return m.alt     ? Key{0, 165}
                   : m.ctrl  ? Key{0, 148}
                   : m.shift ? Key{0, Scan::Tab}
                             : Key{KeyChar::Tab, Scan::Tab};
        case KeyChar::Backspace:
        case KeyChar::Del:
            return m.alt    ? Key{0, Scan::Backspace}
                   : m.ctrl ? Key{KeyChar::Del, Scan::Backspace}
                            : Key{KeyChar::Backspace, Scan::Backspace};
        default:
            break;
    }
    if (code < ' ' || code >= KeyChar::Del) return std::nullopt;
    const auto c = static_cast<char32_t>(code);
    if (m.alt) return altKey(c);
    if (m.ctrl) return ctrlKey(c);
    if (m.shift && c >= 'a' && c <= 'z') return keyOfCharacter(static_cast<int>(c - 'a' + 'A'));
    return keyOfCharacter(code);
}

std::optional<Key> csiKey(std::u32string_view parameterText, char32_t final, bool alt) {
    std::optional<std::vector<int>> values = parameters(parameterText);
    if (!values) return std::nullopt;
    const Modifiers m = modifiersOf(parameterOr(*values, 1, 1), alt);
    if (final == 'u') return progressiveKey(parameterOr(*values, 0, 0), m);
    if (auto key = letterKey(final)) return blockKey(*key, m);
    if (final >= 'P' && final <= 'S') return functionKey(static_cast<int>(final - 'P') + 1, m);
    // rxvt's shifted arrows.
    if (final >= 'a' && final <= 'd') return blockKey(kRxvtArrows[final - 'a'], {true, alt, false});
    if (final == 'Z') return Key{0, Scan::Tab};  // Shift+Tab
    const int n = parameterOr(*values, 0, 0);
    switch (final) {
        case '~':
            return numberedKey(n, m);
        case '$':
            return numberedKey(n, {true, alt, false});  // rxvt: Shift
        case '^':
            return numberedKey(n, {false, alt, true});  // rxvt: Ctrl
        case '@':
            return numberedKey(n, {true, alt, true});  // rxvt: Ctrl+Shift
        default:
            return std::nullopt;
    }
}

// A mouse report: the first button pressed or let go, or the wheel, with
// Shift, Alt or Ctrl held or not. The other buttons, motion and the
// horizontal wheel have no key to stand for.
std::optional<Key> mouseKey(int button, int column, int row, bool released) {
    constexpr int kModifierBits = 4 | 8 | 16, kWheelUp = 64, kWheelDown = 65, kX10Release = 3;
    if (column < 1 || row < 1) return std::nullopt;
    Key key{0, 0, Mouse::None, row, column};
    switch (button & ~kModifierBits) {
        case 0:
            key.mouse = released ? Mouse::Release : Mouse::Press;
            break;
        case kX10Release:
            if (!released) return std::nullopt;
            key.mouse = Mouse::Release;
            break;
        case kWheelUp:
        case kWheelDown:
            if (released) return std::nullopt;
            key.mouse = (button & ~kModifierBits) == kWheelUp ? Mouse::WheelUp : Mouse::WheelDown;
            break;
        default:
            return std::nullopt;
    }
    return key;
}

// The SGR report: ESC [ < button ; column ; row, then M for a press or a
// wheel turn and m for a release.
std::optional<Key> sgrMouseKey(std::u32string_view parameterText, char32_t final) {
    if (final != 'M' && final != 'm') return std::nullopt;
    std::optional<std::vector<int>> values = parameters(parameterText.substr(1));
    if (!values || values->size() != 3) return std::nullopt;
    return mouseKey((*values)[0], (*values)[1], (*values)[2], final == 'm');
}

// The older report, ESC [ M and three characters: the button, the column and
// the row, each plus 32. A terminal that knows no SGR reports sends it; its
// three characters must never reach a field.
DecodedKey x10Mouse(std::u32string_view in, std::size_t at, bool final) {
    constexpr std::size_t kReport = 4;  // M and its three characters
    if (in.size() < at + kReport) return final ? taken(in.size(), std::nullopt) : waitFor(true);
    auto value = [&](std::size_t i) { return static_cast<int>(std::min<char32_t>(in[at + i], 0xFFFF)) - 32; };
    const int button = value(1);
    return taken(at + kReport, mouseKey(button, value(2), value(3), (button & 3) == 3));
}

std::optional<Key> ss3Key(std::u32string_view parameterText, char32_t final, bool alt) {
    std::optional<std::vector<int>> values = parameters(parameterText);
    if (!values) return std::nullopt;
    const Modifiers m = modifiersOf(values->empty() ? 1 : parameterOr(*values, values->size() - 1, 1), alt);
    if (auto key = letterKey(final)) return blockKey(*key, m);
    if (final >= 'P' && final <= 'S') return functionKey(static_cast<int>(final - 'P') + 1, m);
    // rxvt's Ctrl with the arrows.
    if (final >= 'a' && final <= 'd') return blockKey(kRxvtArrows[final - 'a'], {false, alt, true});
    if (final == 'M') return Key{KeyChar::Enter, Scan::Enter};  // the keypad's Enter
    // The keypad in application mode: the characters its keys bear.
    constexpr std::u32string_view kKeypad = U"*+,-./0123456789";
    if (final >= 'j' && final <= 'y') return keyOfCharacter(static_cast<int>(kKeypad[final - 'j']));
    if (final == 'X') return keyOfCharacter('=');
    return std::nullopt;
}

// A control sequence (ESC [ ...) or single shift sequence (ESC O ...)
// starting at `at`, the character after its introducer.
DecodedKey introduced(std::u32string_view in, std::size_t at, bool final, bool alt, bool csi) {
    const char32_t introducer = in[at - 1];
    if (csi && at < in.size() && in[at] == '[') {  // the Linux console's F1-F5
        if (at + 1 >= in.size()) return final ? taken(in.size(), std::nullopt) : waitFor(true);
        char32_t c = in[at + 1];
        return taken(
            at + 2, c >= 'A' && c <= 'E' ? std::optional(functionKey(c - 'A' + 1, modifiersOf(1, alt))) : std::nullopt);
    }
    if (csi && at < in.size() && in[at] == 'M') return x10Mouse(in, at, final);
    std::size_t i = at;
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F && i < kLongestSequence) ++i;
    std::size_t parametersEnd = i;
    // Intermediate bytes; rxvt ends its modified keys with '$' instead.
    while (csi && i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F && in[i] != '$' && i < kLongestSequence) ++i;
    if (i >= kLongestSequence) return taken(i, std::nullopt);
    if (i >= in.size()) {
        if (!final) return waitFor(true);
        // Alt with '[' or 'O' alone; anything longer was cut off.
        if (i == at) return taken(at, alt ? std::nullopt : altKey(introducer));
        return taken(in.size(), std::nullopt);
    }
    const char32_t c = in[i];
    const bool finalByte = (c >= 0x40 && c <= 0x7E) || (csi && c == '$');
    if (!finalByte) return taken(std::max(i, at), std::nullopt);  // broken off by another character
    std::u32string_view text = in.substr(at, parametersEnd - at);
    bool plain = parametersEnd == i;  // no intermediate bytes
    std::optional<Key> key;
    if (plain && csi && !text.empty() && text[0] == '<') {
        key = alt ? std::nullopt : sgrMouseKey(text, c);
    } else if (plain) {
        key = csi ? csiKey(text, c, alt) : ss3Key(text, c, alt);
    }
    return taken(i + 1, key);
}

// A string the terminal sends about itself (ESC ] ... BEL, ESC P ... ESC \).
DecodedKey terminalString(std::u32string_view in, bool final) {
    for (std::size_t i = 2; i < in.size() && i < kLongestString; ++i) {
        if (in[i] == kBell) return taken(i + 1, std::nullopt);
        if (in[i] == kEscape && i + 1 < in.size() && in[i + 1] == '\\') return taken(i + 2, std::nullopt);
    }
    if (in.size() >= kLongestString) return taken(kLongestString, std::nullopt);
    if (!final) return waitFor(true);
    return taken(in.size(), in.size() == 2 ? altKey(in[1]) : std::nullopt);
}

// The longest described sequence at the start of the input, or whether the
// input could still become one.
std::optional<DecodedKey> described(std::u32string_view in, bool final, const std::vector<KeySequence>& sequences) {
    const KeySequence* best = nullptr;
    bool couldGrow = false;
    for (const KeySequence& s : sequences) {
        if (s.sequence.empty()) continue;
        if (in.substr(0, s.sequence.size()) == s.sequence) {
            if (!best || s.sequence.size() > best->sequence.size()) best = &s;
        } else if (in.size() < s.sequence.size() && s.sequence.compare(0, in.size(), in) == 0) {
            couldGrow = true;
        }
    }
    // A longer one that may still come is waited for, so that a key split
    // over two reads is the key it is in one.
    if (couldGrow && !final) return waitFor(in.size() > 1);
    if (best) return taken(best->sequence.size(), best->key);
    return std::nullopt;
}

DecodedKey escaped(std::u32string_view in, bool final, const std::vector<KeySequence>& sequences) {
    if (auto match = described(in, final, sequences)) return *match;
    if (in.size() == 1) return final ? taken(1, Key{KeyChar::Esc, Scan::Esc}) : waitFor(false);
    const char32_t second = in[1];
    switch (second) {
        case '[':
            return introduced(in, 2, final, false, true);
        case 'O':
            return introduced(in, 2, final, false, false);
        case ']':
        case 'P':
        case '_':
            return terminalString(in, final);
        case kEscape: {
            // rxvt's Alt with a key that sends a sequence: ESC ESC [ ...
            if (in.size() == 2) return final ? taken(1, Key{KeyChar::Esc, Scan::Esc}) : waitFor(false);
            if (in[2] != '[' && in[2] != 'O') return taken(1, Key{KeyChar::Esc, Scan::Esc});
            // A mouse report is never Alt's: an Esc typed ahead of it.
            if (in[2] == '[' && in.size() > 3 && in[3] == '<') return taken(1, Key{KeyChar::Esc, Scan::Esc});
            DecodedKey inner = introduced(in.substr(1), 2, final, true, in[2] == '[');
            if (inner.length == 0) return inner;
            return taken(inner.length + 1, inner.key);
        }
        default:
            return taken(2, altKey(second));
    }
}

}  // namespace

DecodedKey decodeKey(std::u32string_view input, bool final, const std::vector<KeySequence>& sequences) {
    if (input.empty()) return waitFor(false);
    if (input[0] != kEscape) return taken(1, keyOfCharacter(static_cast<int>(input[0])));
    return escaped(input, final, sequences);
}

namespace {

constexpr std::string_view kColoursName = "colors", kColoursTermcapName = "Co";

std::string hexOf(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Hex pairs as text; nothing when they are not pairs of hex digits.
std::optional<std::string> textOfHex(std::u32string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}

// The number of colours in a capability answer's body ("1+r" name "="
// value, both in hex), or 0: a refusal ("0+r"), another capability or a
// value that is no count.
int coloursOfCapability(std::u32string_view body) {
    constexpr int kMostColours = 1 << 24;
    if (body.substr(0, 3) != U"1+r") return 0;
    const std::size_t equals = body.find('=');
    if (equals == std::u32string_view::npos) return 0;
    const auto name = textOfHex(body.substr(3, equals - 3));
    const auto value = textOfHex(body.substr(equals + 1));
    if (!name || !value || (*name != kColoursName && *name != kColoursTermcapName)) return 0;
    if (value->empty() || value->size() > 8) return 0;
    int colours = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') return 0;
        colours = colours * 10 + (c - '0');
    }
    return std::min(colours, kMostColours);
}

// The answer to the palette request for colour 255: a terminal that has
// that colour has the 256.
constexpr std::u32string_view kPaletteAnswer = U"\x1b]4;255;";
constexpr int kPaletteColours = 256;

// Takes the capability answers and the palette's out of `input`; the
// colours they tell, or 0.
int takeColourAnswers(std::u32string& input) {
    constexpr std::u32string_view kCapabilityAnswer = U"\x1bP", kTerminator = U"\x1b\\";
    int colours = 0;
    std::size_t at = 0;
    while ((at = input.find(kEscape, at)) != std::u32string::npos) {
        const std::u32string_view rest = std::u32string_view(input).substr(at);
        const bool palette = rest.substr(0, kPaletteAnswer.size()) == kPaletteAnswer;
        const bool capability = rest.substr(0, kCapabilityAnswer.size()) == kCapabilityAnswer &&
                                (rest.substr(2, 3) == U"1+r" || rest.substr(2, 3) == U"0+r");
        if (!palette && !capability) {
            ++at;
            continue;
        }
        // A palette answer may end with BEL, as some terminals end them.
        std::size_t end = input.find(kTerminator, at);
        std::size_t length = kTerminator.size();
        if (palette) {
            const std::size_t bell = input.find(kBell, at);
            if (bell < end) {
                end = bell;
                length = 1;
            }
        }
        if (end == std::u32string::npos) break;  // the rest is still to come
        const int told = palette ? kPaletteColours : coloursOfCapability(rest.substr(2, end - at - 2));
        colours = std::max(colours, told);
        input.erase(at, end + length - at);
    }
    return colours;
}

}  // namespace

QueryAnswers takeQueryAnswers(std::u32string& input) {
    QueryAnswers answers;
    answers.colours = takeColourAnswers(input);
    constexpr std::u32string_view kAnswer = U"\x1b[?";
    std::size_t at = 0;
    while ((at = input.find(kAnswer, at)) != std::u32string::npos) {
        std::size_t end = at + kAnswer.size();
        while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';')) ++end;
        if (end < input.size() && (input[end] == 'u' || input[end] == 'c')) {
            (input[end] == 'u' ? answers.progressiveKeys : answers.deviceAttributes) = true;
            input.erase(at, end + 1 - at);
        } else {
            at = end;
        }
    }
    return answers;
}

// The capability request, which xterm may not answer, and the palette
// request, which it does.
std::string coloursQuery() { return "\033P+q" + hexOf(kColoursName) + "\033\\\033]4;255;?\033\\"; }

double escDelaySeconds(const char* variable) {
    if (variable == nullptr || *variable == '\0') return kDefaultEscDelay;
    char* end = nullptr;
    long millis = std::strtol(variable, &end, 10);
    if (*end != '\0' || millis < 0) return kDefaultEscDelay;
    return static_cast<double>(std::min(millis, 10000L)) / 1000.0;
}
