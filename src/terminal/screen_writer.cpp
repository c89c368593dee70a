// The screen writer: cells compared by look, motions and pen changes chosen
// by their length in bytes, capability strings expanded once and kept.
#include "screen_writer.h"

#include <algorithm>

#include "cp437.h"

namespace {

// Rewriting more unchanged cells than this never beats a motion sequence.
constexpr int kLongestRewrite = 8;
// A run of backspaces longer than this never beats a motion sequence.
constexpr int kLongestBackspaces = 4;

// Box-drawing characters and block elements reach their cell's edges, and
// many fonts draw them a pixel beyond.
bool reachesOut(char32_t glyph) { return glyph >= U'\u2500' && glyph <= U'\u259F'; }

bool isSgr(const std::string& s) {
    return s.size() > 3 && s.compare(0, 2, "\033[") == 0 && s.back() == 'm' && s.find('\033', 1) == std::string::npos;
}

void keepShorter(std::string& best, std::string candidate, bool& found) {
    if (!found || candidate.size() < best.size()) {
        best = std::move(candidate);
        found = true;
    }
}

}  // namespace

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
    if (caps_.colours > 0)
        blankForeground_ = static_cast<short>(terminalColour(depthFor(caps_.colours), Colour::White));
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
    if (s.empty()) s = expandCapability(caps_.cursorAddress, row, column);
    return s;
}

// Whether the cells [from, to) of `row` can be written again as they are
// with the pen as it is, and their bytes.
bool ScreenWriter::rewritable(int row, int from, int to, std::string* bytes) const {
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
    best.clear();
    if (from == to) return true;
    bool found = false;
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

bool ScreenWriter::inked(const CellLook& look) const {
    return look.blank() && !look.reverse && look.background != CellLook::kNoColour;
}

void ScreenWriter::planRun(const std::vector<CellLook>& picture, int first) {
    const int rowEnd = (first / columns_ + 1) * columns_;
    const int last = rows_ * columns_ - 1;
    int end = first;
    while (end < rowEnd && inked(picture[end]) && picture[end].background == picture[first].background) ++end;
    // The inks its unchanged blanks hold, and whether any blank changes; the
    // last cell, when it is never written, holds no ink of ours.
    std::vector<std::pair<Ink, int>>& held = heldInks_;
    held.clear();
    bool changes = false;
    for (int i = first; i < end; ++i) {
        if (i == last && skipLastCell_) continue;
        if (!known_[i] || !(shown_[i] == picture[i])) {
            changes = true;
            continue;
        }
        auto at = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == ink_[i]; });
        if (at == held.end()) {
            held.emplace_back(ink_[i], 1);
        } else {
            ++at->second;
        }
    }
    // The pen's ink costs nothing to write; another costs its colour change.
    // Each unchanged blank of another ink costs about a byte to write again.
    const Ink pen = penKnown_ ? Ink{pen_.foreground, pen_.bold} : Ink{blankForeground_, false};
    int unchanged = 0;
    for (const auto& h : held) unchanged += h.second;
    auto cost = [&](const Ink& ink, int agreeing) {
        int rewrites = unchanged - agreeing;
        bool writes = changes || rewrites > 0;
        int change = !writes || ink == pen || ink.foreground == CellLook::kNoColour
                         ? 0
                         : static_cast<int>(foreground_(ink.foreground).size());
        return change + rewrites;
    };
    Ink chosen = pen;
    int agreeing = 0;
    for (const auto& h : held)
        if (h.first == pen) agreeing = h.second;
    int best = cost(pen, agreeing);
    for (const auto& h : held) {
        if (int c = cost(h.first, h.second); c < best) {
            best = c;
            chosen = h.first;
        }
    }
    for (int i = first; i < end; ++i) {
        runInk_[i] = chosen;
        rewrite_[i] = known_[i] && shown_[i] == picture[i] && !(ink_[i] == chosen) && !(i == last && skipLastCell_);
    }
}

bool ScreenWriter::fits(const CellLook& look, const Ink* ink) const {
    if (!penKnown_ || look.background != pen_.background || look.reverse != pen_.reverse) return false;
    // A blank shows its background alone (unless its ink is asked for);
    // reversed, the foreground instead.
    if (look.blank() && !look.reverse)
        return ink == nullptr || (ink->foreground == pen_.foreground && ink->bold == pen_.bold);
    return look.bold == pen_.bold && (look.blank() || look.foreground == pen_.foreground);
}

std::string ScreenWriter::colourParameters(Cache& cache, int colour) {
    const std::string& s = cache(colour);
    return s.substr(2, s.size() - 3);
}

void ScreenWriter::setPen(const CellLook& look, const Ink* ink, std::string& out) {
    if (fits(look, ink)) return;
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

bool ScreenWriter::rowShown(const std::vector<CellLook>& picture, int row, int from, int to) const {
    for (int i = row * columns_ + from, end = row * columns_ + to; i < end; ++i)
        if (!known_[i] || !(shown_[i] == picture[i])) return false;
    return true;
}

void ScreenWriter::markFringes(const std::vector<CellLook>& picture, int row) {
    std::fill(fringe_.begin(), fringe_.end(), false);
    const int first = row * columns_;
    auto replaced = [&](int c) { return known_[first + c] && !(shown_[first + c] == picture[first + c]); };
    for (int c = 0; c < columns_; ++c) {
        if (!replaced(c)) continue;
        const bool reached = reachesOut(shown_[first + c].glyph);
        if (c > 0 && reached) fringe_[c - 1] = true;
        // The neighbour after it is written after it, so its glyph's
        // fringe into this cell comes back.
        if (c + 1 < columns_ && (reached || reachesOut(shown_[first + c + 1].glyph))) fringe_[c + 1] = true;
    }
}

void ScreenWriter::drawRow(const std::vector<CellLook>& picture, int row, std::string& out) {
    markFringes(picture, row);
    const int last = rows_ * columns_ - 1;
    for (int c = 0; c < columns_; ++c) {
        const int i = row * columns_ + c;
        const CellLook& look = picture[i];
        const bool ink = inked(look);
        if (ink && (c == 0 || !inked(picture[i - 1]) || picture[i - 1].background != look.background))
            planRun(picture, i);
        if (known_[i] && shown_[i] == look && !(ink && rewrite_[i]) && !fringe_[c]) continue;
        if (i == last && skipLastCell_) continue;
        moveCursor(row, c, out);
        setPen(look, ink ? &runInk_[i] : nullptr, out);
        cp437::appendUtf8(out, look.glyph);
        shown_[i] = look;
        ink_[i] = Ink{pen_.foreground, pen_.bold};
        known_[i] = true;
        // After the last column terminals differ on where the cursor is.
        if (++column_ == columns_) cursorKnown_ = false;
    }
}

void ScreenWriter::draw(const std::vector<CellLook>& picture, std::string& out, const Area* changed) {
    if (fresh_ && caps_.autoMargins && !caps_.eatsNewline && !caps_.noAutoMargins.empty()) out += caps_.noAutoMargins;
    Area area{0, 0, rows_, columns_};
    if (changed != nullptr && !fresh_)
        area = Area{std::max(changed->top, 0), std::max(changed->left, 0), std::min(changed->bottom, rows_),
                    std::min(changed->right, columns_)};
    // A row is compared where it may have changed; one that has is written
    // whole, since a run of blanks and the fringes reach beyond.
    for (int row = area.top; row < area.bottom; ++row)
        if (!rowShown(picture, row, area.left, area.right)) drawRow(picture, row, out);
    fresh_ = false;
}
