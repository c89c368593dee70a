// The screen writer's rows: which rows changed, the neighbours of replaced
// glyphs, the one ink of each run of blanks, and the cells written. Told
// where the picture may have changed, the writer works on those columns
// alone (and the neighbour on each side): a run of blanks that goes on
// beyond them is as it was drawn there, in one ink, and counts as a block.
#include <algorithm>

#include "cp437.h"
#include "screen_writer.h"

namespace {

// Box-drawing characters and block elements reach their cell's edges, and
// many fonts draw them a pixel beyond.
bool reachesOut(char32_t glyph) { return glyph >= U'\u2500' && glyph <= U'\u259F'; }

// The bytes a run may cost above its cheapest ink to settle in the blanks'.
constexpr int kSettlingAllowance = 5;

}  // namespace

bool ScreenWriter::inked(const CellLook& look) const {
    return look.blank() && !look.reverse && look.background != CellLook::kNoColour;
}

bool ScreenWriter::rowShown(const std::vector<CellLook>& picture, int row, int from, int to) const {
    for (int i = row * columns_ + from, end = row * columns_ + to; i < end; ++i)
        if (!known_[i] || !(shown_[i] == picture[i])) return false;
    return true;
}

int ScreenWriter::blockStart(const std::vector<CellLook>& picture, int row) {
    int& start = blockStarts_[row];
    if (start < 0) {
        const int edge = row * columns_ + lo_ - 1;
        start = edge;
        while (start > row * columns_ && inked(picture[start - 1]) &&
               picture[start - 1].background == picture[edge].background)
            --start;
    }
    return start;
}

int ScreenWriter::blockEnd(const std::vector<CellLook>& picture, int row) {
    int& end = blockEnds_[row];
    if (end < 0) {
        const int edge = row * columns_ + hi_;
        end = edge + 1;
        while (end < (row + 1) * columns_ && inked(picture[end]) && picture[end].background == picture[edge].background)
            ++end;
    }
    return end;
}

void ScreenWriter::planRun(const std::vector<CellLook>& picture, int first) {
    const int row = first / columns_, rowStart = row * columns_;
    const int last = rows_ * columns_ - 1;
    const short background = picture[first].background;
    auto joins = [&](int i) { return inked(picture[i]) && picture[i].background == background; };
    int end = first;
    while (end < rowStart + hi_ && joins(end)) ++end;
    // The run's parts beyond the columns drawn, each in one ink.
    before_ = first;
    after_ = end;
    if (first == rowStart + lo_ && lo_ > 0 && joins(first - 1)) before_ = blockStart(picture, row);
    if (end == rowStart + hi_ && hi_ < columns_ && joins(end)) after_ = blockEnd(picture, row);
    // The inks its unchanged blanks hold, and whether any blank changes; the
    // last cell, when it is never written, holds no ink of ours.
    std::vector<std::pair<Ink, int>>& held = heldInks_;
    held.clear();
    auto hold = [&held](const Ink& ink, int count) {
        if (count <= 0) return;
        auto at = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == ink; });
        if (at == held.end()) {
            held.emplace_back(ink, count);
        } else {
            at->second += count;
        }
    };
    const bool skipsLast = skipLastCell_ && last >= after_ - 1 && last < after_;
    hold(ink_[std::max(before_, 0)], first - before_);
    if (after_ > end) hold(ink_[end], after_ - end - (skipsLast && last >= end ? 1 : 0));
    bool changes = false;
    for (int i = first; i < end; ++i) {
        if (i == last && skipLastCell_) continue;
        if (!known_[i] || !(shown_[i] == picture[i])) {
            changes = true;
            continue;
        }
        hold(ink_[i], 1);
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
    auto agreeingWith = [&](const Ink& ink) {
        for (const auto& h : held)
            if (h.first == ink) return h.second;
        return 0;
    };
    Ink chosen = pen;
    int best = cost(pen, agreeingWith(pen));
    for (const auto& h : held) {
        if (int c = cost(h.first, h.second); c < best) {
            best = c;
            chosen = h.first;
        }
    }
    // A run whose blanks are written again anyway takes the blanks' own
    // ink if that costs little more: runs left in the inks of passing pens
    // cost a rewrite each time a star between two of them goes, runs of one
    // cheap ink at most its short colour change.
    const Ink settled{blankForeground_, false};
    if (blankForeground_ != CellLook::kNoColour && !(chosen == settled) && unchanged > agreeingWith(chosen) &&
        cost(settled, agreeingWith(settled)) <= best + kSettlingAllowance)
        chosen = settled;
    // A block beyond that keeps its ink is left alone.
    if (before_ < first && ink_[first - 1] == chosen) before_ = first;
    if (after_ > end && ink_[end] == chosen) after_ = end;
    for (int i = before_; i < after_; ++i) {
        runInk_[i] = chosen;
        rewrite_[i] = known_[i] && shown_[i] == picture[i] && !(ink_[i] == chosen) && !(i == last && skipLastCell_);
    }
}

void ScreenWriter::markFringes(const std::vector<CellLook>& picture, int row) {
    std::fill(fringe_.begin(), fringe_.end(), false);
    const int first = row * columns_;
    auto replaced = [&](int c) { return known_[first + c] && !(shown_[first + c] == picture[first + c]); };
    auto reaches = [&](int c) { return reachesOut(shown_[first + c].glyph); };
    for (int c = lo_; c < hi_; ++c) {
        if (!replaced(c)) continue;
        // A terminal draws a run of cells alike (but for the glyph) as one,
        // backgrounds first, so that the glyphs' fringes into each other
        // stay. The glyphs alike beside a replaced one go in its run; a
        // neighbour unlike it but reaching into it is written after it
        // (before it, its fringe would be painted over). The glitter's
        // stars beside a wall cost the neighbour alone.
        const CellLook& now = picture[first + c];
        auto alike = [&](int k) {
            const CellLook& look = shown_[first + k];
            return !now.blank() && !look.blank() && now.foreground == look.foreground &&
                   now.background == look.background && now.bold == look.bold && now.reverse == look.reverse;
        };
        // A glyph that reaches out itself takes its whole run of them
        // (a wall put back); another, the neighbour alone.
        const int reach = reachesOut(now.glyph) ? columns_ : 1;
        for (int k = c - 1; k >= std::max(lo_, c - reach) && !replaced(k) && reaches(k) && alike(k); --k)
            fringe_[k] = true;
        for (int k = c + 1; k < std::min(hi_, c + 1 + reach) && !replaced(k) && reaches(k) && alike(k); ++k)
            fringe_[k] = true;
        // Its old glyph's fringe goes from both neighbours.
        const bool reached = reaches(c);
        if (c > 0 && reached) fringe_[c - 1] = true;
        if (c + 1 < columns_ && (reached || reaches(c + 1))) fringe_[c + 1] = true;
    }
}

void ScreenWriter::writeCell(const std::vector<CellLook>& picture, int i, std::string& out) {
    const CellLook& look = picture[i];
    moveCursor(i / columns_, i % columns_, out);
    setPen(look, inked(look) ? &runInk_[i] : nullptr, out);
    cp437::appendUtf8(out, look.glyph);
    shown_[i] = look;
    ink_[i] = Ink{pen_.foreground, pen_.bold};
    known_[i] = true;
    // After the last column terminals differ on where the cursor is.
    if (++column_ == columns_) cursorKnown_ = false;
}

void ScreenWriter::drawRow(const std::vector<CellLook>& picture, int row, std::string& out) {
    markFringes(picture, row);
    const int last = rows_ * columns_ - 1;
    int afterFrom = -1, afterTo = -1;  // a block beyond to write again in the run's new ink
    for (int c = lo_; c < hi_; ++c) {
        const int i = row * columns_ + c;
        const CellLook& look = picture[i];
        const bool ink = inked(look);
        if (ink && (c == lo_ || !inked(picture[i - 1]) || picture[i - 1].background != look.background)) {
            planRun(picture, i);
            for (int b = before_; b < i; ++b)
                if (rewrite_[b]) writeCell(picture, b, out);
            if (after_ > row * columns_ + hi_) {
                afterFrom = row * columns_ + hi_;
                afterTo = after_;
            }
        }
        if (known_[i] && shown_[i] == look && !(ink && rewrite_[i]) && !fringe_[c]) continue;
        if (i == last && skipLastCell_) continue;
        writeCell(picture, i, out);
    }
    for (int b = afterFrom; b < afterTo; ++b)
        if (rewrite_[b]) writeCell(picture, b, out);
}

bool ScreenWriter::inSettledRun(const std::vector<CellLook>& picture, int i) const {
    const int rowStart = i - i % columns_, rowEnd = rowStart + columns_;
    const Ink settled{blankForeground_, false};
    bool joined = false;  // an unchanged blank of the run is there to join
    auto joins = [&](int k) { return inked(picture[k]) && picture[k].background == picture[i].background; };
    auto settles = [&](int k) {
        if (!known_[k] || !(shown_[k] == picture[k])) return true;  // written this frame
        joined = true;
        return ink_[k] == settled;
    };
    for (int k = i - 1; k >= rowStart && joins(k); --k)
        if (!settles(k)) return false;
    for (int k = i + 1; k < rowEnd && joins(k); ++k)
        if (!settles(k)) return false;
    return joined;
}

void ScreenWriter::writeSettledBlanks(const std::vector<CellLook>& picture, const Area& area, std::string& out) {
    if (blankForeground_ == CellLook::kNoColour) return;
    const int last = rows_ * columns_ - 1;
    for (int row = area.top; row < area.bottom; ++row) {
        for (int c = area.left; c < area.right; ++c) {
            const int i = row * columns_ + c;
            // A glyph going from a run of blanks: a space between words,
            // or one in a bar that changes colour, goes with its neighbours.
            if (!known_[i] || shown_[i].blank() || !inked(picture[i]) || (i == last && skipLastCell_)) continue;
            // A fringe to clear beside it is the rows' own work, in order.
            if (reachesOut(shown_[i].glyph) || (c > 0 && reachesOut(shown_[i - 1].glyph)) ||
                (c + 1 < columns_ && reachesOut(shown_[i + 1].glyph)))
                continue;
            if (!inSettledRun(picture, i)) continue;
            runInk_[i] = Ink{blankForeground_, false};
            writeCell(picture, i, out);
        }
    }
}

void ScreenWriter::draw(const std::vector<CellLook>& picture, std::string& out, const Area* changed) {
    if (fresh_ && caps_.autoMargins && !caps_.eatsNewline && !caps_.noAutoMargins.empty()) out += caps_.noAutoMargins;
    Area area{0, 0, rows_, columns_};
    if (changed != nullptr && !fresh_)
        area = Area{std::max(changed->top, 0), std::max(changed->left, 0), std::min(changed->bottom, rows_),
                    std::min(changed->right, columns_)};
    // The columns worked on: the area's and the neighbour on each side, for
    // the fringes. The blocks beyond are found once for them.
    const int lo = std::max(area.left - 1, 0), hi = std::min(area.right + 1, columns_);
    if (lo != lo_ || hi != hi_ || changed == nullptr || fresh_) {
        lo_ = lo;
        hi_ = hi;
        blockStarts_.assign(static_cast<std::size_t>(rows_), -1);
        blockEnds_.assign(static_cast<std::size_t>(rows_), -1);
    }
    if (!fresh_) writeSettledBlanks(picture, area, out);
    for (int row = area.top; row < area.bottom; ++row)
        if (!rowShown(picture, row, area.left, area.right)) drawRow(picture, row, out);
    fresh_ = false;
}
