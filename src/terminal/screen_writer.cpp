// The screen writer: cells compared by look, motions and pen changes chosen
// by their length in bytes, capability strings expanded once and kept.
#include "screen_writer.h"

#include <algorithm>

#include "cp437.h"

namespace {

// Rewriting more unchanged cells than this never beats a motion sequence.
constexpr int kLongestRewrite = 8;
// A run of backspaces or line feeds longer than this never beats a motion
// sequence.
constexpr int kLongestBackspaces = 4, kLongestLineFeeds = 4;

// True for exactly one escape sequence with something between its opening two bytes and the
// closing m. colourParameters cuts those ends off, so a capability that sends two sequences, or an
// empty one, must not pass.
bool isSgr(const std::string& s) {
    return s.size() > 3 && s.compare(0, 2, "\033[") == 0 && s.back() == 'm' && s.find('\033', 1) == std::string::npos;
}

// On a tie the earlier candidate stays, so the order of the calls is the order of preference.
// While `found` is false the candidate is taken whatever its length, since `best` then holds no
// real option.
void keepShorter(std::string& best, std::string candidate, bool& found) {
    if (!found || candidate.size() < best.size()) {
        best = std::move(candidate);
        found = true;
    }
}

}  // namespace

// Expands on first use and grows the vectors on demand. The reference may dangle after a later
// call with a larger `n` on the same cache, so use or copy the result before the next one.
const std::string& ScreenWriter::Cache::operator()(int n) {
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) >= values.size()) {
        values.resize(n + 1);
        done.resize(n + 1);
    }
    if (!done[n]) {
        values[n] = expandCapability(capability, n);
        done[n] = true;
    }
    return values[n];
}

ScreenWriter::ScreenWriter(TerminalCapabilities caps) : caps_(std::move(caps)) {
    right_.capability = caps_.right;
    left_.capability = caps_.left;
    up_.capability = caps_.up;
    down_.capability = caps_.down;
    columnAddress_.capability = caps_.columnAddress;
    rowAddress_.capability = caps_.rowAddress;
    foreground_.capability = caps_.foreground;
    background_.capability = caps_.background;
    bool coloursAnsi = caps_.colours <= 0 || (isSgr(foreground_(1)) && isSgr(background_(1)));
    ansi_ = caps_.resetAttributes.compare(0, 2, "\033[") == 0 && coloursAnsi &&
            (caps_.bold.empty() || caps_.bold == "\033[1m") && (caps_.reverse.empty() || caps_.reverse == "\033[7m");
    // A terminal that scrolls on writing its last cell: turn the margins off,
    // or leave that one cell alone.
    if (caps_.colours > 0) blankForeground_ = static_cast<short>(terminalColour(ColourDepth::Eight, Colour::White));
    skipLastCell_ = caps_.autoMargins && !caps_.eatsNewline && caps_.noAutoMargins.empty();
}

void ScreenWriter::reset(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    shown_.assign(static_cast<std::size_t>(rows * columns), CellLook{});
    ink_.assign(shown_.size(), Ink{});
    known_.assign(shown_.size(), false);
    runInk_.assign(shown_.size(), Ink{});
    rewrite_.assign(shown_.size(), false);
    fringe_.assign(static_cast<std::size_t>(columns), false);
    addresses_.assign(shown_.size(), std::string());
    penKnown_ = false;
    cursorKnown_ = false;
    fresh_ = true;
}

const std::string& ScreenWriter::address(int row, int column) {
    std::string& s = addresses_[row * columns_ + column];
    // An empty string marks an address not expanded yet. Row and column go in counted from 0; a
    // capability that counts from 1 adds the one itself, so that (0, 1) becomes "\033[1;2H".
    if (s.empty()) s = expandCapability(caps_.cursorAddress, row, column);
    return s;
}

// Whether the cells [from, to) of `row` can be written again as they are
// with the pen as it is, and their bytes.
bool ScreenWriter::rewritable(int row, int from, int to, std::string* bytes) const {
    // The glyphs are printed under the pen as it stands, so with an unknown pen their look could
    // change. On failure `bytes` may already hold part of the text; callers use it only when the
    // result is true.
    if (to - from > kLongestRewrite || !penKnown_) return false;
    for (int c = from; c < to; ++c) {
        std::size_t i = row * columns_ + c;
        // A blank rewritten keeps its ink, so that it stays of one with its run.
        if (!known_[i] || !fits(shown_[i], inked(shown_[i]) ? &ink_[i] : nullptr)) return false;
        if (bytes != nullptr) cp437::appendUtf8(*bytes, shown_[i].glyph);
    }
    return true;
}

// The shortest way along `row` from column `from` to `to`; false when the
// terminal offers none.
bool ScreenWriter::horizontal(int row, int from, int to, std::string& best) const {
    // An empty `best` with a true result means no move is needed; with a false one, that there is
    // no way.
    best.clear();
    if (from == to) return true;
    bool found = false;
    // From column 2 to 8 this gives "\033[9G", four bytes. The relative "\033[6C" is as long and
    // so does not replace it, and rewriting the six cells between would take at least six. From 3
    // to 4, one rewritten letter beats them all.
    if (!caps_.columnAddress.empty()) keepShorter(best, columnAddress_(to), found);
    if (to > from) {
        int n = to - from;
        if (n == 1 && !caps_.right1.empty()) keepShorter(best, caps_.right1, found);
        if (!caps_.right.empty()) keepShorter(best, right_(n), found);
        if (std::string bytes; rewritable(row, from, to, &bytes)) keepShorter(best, bytes, found);
    } else {
        int n = from - to;
        if (n <= kLongestBackspaces && !caps_.left1.empty()) {
            std::string backs;
            for (int i = 0; i < n; ++i) backs += caps_.left1;
            keepShorter(best, backs, found);
        }
        if (!caps_.left.empty()) keepShorter(best, left_(n), found);
    }
    // Back to the row's start first.
    if (!caps_.carriageReturn.empty()) {
        // Only one way on from column 0 is tried: rewriting if the cells allow it, otherwise a
        // move right.
        std::string fromStart;
        if (to == 0) {
            fromStart = caps_.carriageReturn;
        } else if (std::string bytes; rewritable(row, 0, to, &bytes)) {
            fromStart = caps_.carriageReturn + bytes;
        } else if (to == 1 && !caps_.right1.empty()) {
            fromStart = caps_.carriageReturn + caps_.right1;
        } else if (!caps_.right.empty()) {
            fromStart = caps_.carriageReturn + right_(to);
        }
        if (!fromStart.empty()) keepShorter(best, fromStart, found);
    }
    return found;
}

void ScreenWriter::moveCursor(int row, int column, std::string& out) {
    if (cursorKnown_ && row == row_ && column == column_) return;
    std::string best = address(row, column);
    if (cursorKnown_) {
        std::string vertical;
        bool found = row == row_;
        if (row != row_) {
            if (!caps_.rowAddress.empty()) keepShorter(vertical, rowAddress_(row), found);
            if (row > row_ && !caps_.down.empty()) keepShorter(vertical, down_(row - row_), found);
            // A line feed (cud1) never scrolls here: the row moved to is on
            // the screen, below this one.
            if (row > row_ && row - row_ <= kLongestLineFeeds && !caps_.down1.empty()) {
                std::string feeds;
                for (int i = row_; i < row; ++i) feeds += caps_.down1;
                keepShorter(vertical, feeds, found);
            }
            if (row < row_) {
                if (row_ - row == 1 && !caps_.up1.empty()) keepShorter(vertical, caps_.up1, found);
                if (!caps_.up.empty()) keepShorter(vertical, up_(row_ - row), found);
            }
        }
        std::string across;
        if (found && horizontal(row, column_, column, across) && vertical.size() + across.size() < best.size())
            best = vertical + across;
    }
    out += best;
    row_ = row;
    column_ = column;
    cursorKnown_ = true;
}

bool ScreenWriter::fits(const CellLook& look, const Ink* ink) const {
    if (!penKnown_ || look.background != pen_.background || look.reverse != pen_.reverse) return false;
    // A blank shows its background alone (unless its ink is asked for);
    // reversed, the foreground instead.
    if (look.blank() && !look.reverse)
        return ink == nullptr || (ink->foreground == pen_.foreground && ink->bold == pen_.bold);
    return look.bold == pen_.bold && (look.blank() || look.foreground == pen_.foreground);
}

// Turns "\033[38;5;87m" into "38;5;87", to be joined with other parameters. Called only when
// `ansi_` holds, because the cut relies on the shape isSgr checks.
std::string ScreenWriter::colourParameters(Cache& cache, int colour) {
    const std::string& s = cache(colour);
    return s.substr(2, s.size() - 3);
}

void ScreenWriter::setPen(const CellLook& look, const Ink* ink, std::string& out) {
    if (fits(look, ink)) return;
    // Starting from the current pen, a blank with no ink asked for leaves foreground and bold as
    // they are, and no bytes are spent on them.
    Pen target = pen_;
    if (!look.blank() || look.reverse) {
        target.foreground = look.foreground;
        target.bold = look.bold;
    } else if (ink != nullptr) {
        target.foreground = ink->foreground;
        target.bold = ink->bold;
    }
    target.background = look.background;
    target.reverse = look.reverse;
    bool turnOff = (pen_.bold && !target.bold) || (pen_.reverse && !target.reverse);
    // A capability string for bold or reverse only turns it on, so without plain SGR the way to
    // turn it off is a full reset. That loses the colours too: clearing `pen_` makes the
    // comparisons below send them again.
    if (!penKnown_ || (turnOff && !ansi_)) {
        out += caps_.resetAttributes;
        pen_ = Pen{};
        penKnown_ = true;
        // Never the terminal's own foreground, not even under a blank.
        if (look.blank() && !look.reverse && ink == nullptr) {
            target.foreground = blankForeground_;
            target.bold = false;
        }
    }
    bool foreground = target.foreground != pen_.foreground && target.foreground != CellLook::kNoColour;
    bool background = target.background != pen_.background && target.background != CellLook::kNoColour;
    if (ansi_) {
        std::string parameters;
        auto add = [&parameters](const std::string& p) {
            if (!parameters.empty()) parameters += ';';
            parameters += p;
        };
        // Everything goes into one sequence, such as "\033[38;5;145;48;5;16m" for both colours,
        // which saves a second opening and closing.
        if (pen_.bold && !target.bold) add("22");
        if (pen_.reverse && !target.reverse) add("27");
        if (target.bold && !pen_.bold) add("1");
        if (target.reverse && !pen_.reverse) add("7");
        if (foreground) add(colourParameters(foreground_, target.foreground));
        if (background) add(colourParameters(background_, target.background));
        if (!parameters.empty()) out += "\033[" + parameters + "m";
    } else {
        if (target.bold && !pen_.bold) out += caps_.bold;
        if (target.reverse && !pen_.reverse) out += caps_.reverse;
        if (foreground) out += foreground_(target.foreground);
        if (background) out += background_(target.background);
    }
    pen_ = target;
}
