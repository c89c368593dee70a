// The in-memory console: text output with wrap and scroll, the key queue,
// the tick loop that every wait runs, tones that take their time in ticks.
#include "console.h"

#include <algorithm>

// Text is written into an array of cells, and the waiting calls share their time between tick
// handlers, the picture and the keyboard. waitForKey, waitTicks and pause repeat `service`, which
// runs the ticks due and presents the cells, and then collect keys until the next tick at the
// latest. What the backend delivers goes through `arrived`, which turns mouse events into keys or
// drops them, before it joins queue_; readKey and pollKey take from its front. Printing alone
// shows nothing until the next present.
uint8_t makeAttribute(int foreground, int background) {
    // The 16 in a foreground of 16 to 31 moves to the background's top bit: 20 on 1 becomes 4 on
    // 9, which is 0x94.
    if (foreground > 15) {
        foreground -= 16;
        background += 8;
    }
    return static_cast<uint8_t>(background * 16 + foreground);
}

Console::Console(ConsoleBackend& backend, Sound& sound) : backend_(backend), sound_(sound) {
    nextTickAt_ = backend_.now() + 1.0 / kTicksPerSecond;
}

void Console::setColour(int foreground, int background) {
    // The foreground keeps five bits and the background three, which leaves the attribute's top
    // bit to makeAttribute.
    foreground_ = foreground & 31;
    background_ = background & 7;
}

void Console::setBackground(int background) { background_ = background & 7; }

void Console::moveCursor(int row, int column) {
    cursorRow_ = std::clamp(row, 1, kScreenRows);
    cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

void Console::moveCursorToColumn(int column) { cursorColumn_ = std::clamp(column, 1, kScreenColumns); }

void Console::setCursorShape(bool visible, int firstLine, int lastLine) {
    cursorVisible_ = visible;
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
}

void Console::setCursorVisible(bool visible) { cursorVisible_ = visible; }

void Console::putChar(uint8_t ch) {
    cells_[index(cursorRow_, cursorColumn_)] = {ch, makeAttribute(foreground_, background_)};
    if (cursorColumn_ < kScreenColumns) {
        ++cursorColumn_;
    } else {
        // The wrap comes with the character in the last column, not with the next one, so filling
        // the viewport's bottom row scrolls at once.
        lineEnd();
    }
}

void Console::lineEnd() {
    cursorColumn_ = 1;
    // Only the viewport's bottom row scrolls. A cursor below the viewport moves down to the
    // screen's last row and then stays there.
    if (cursorRow_ == viewportBottom_) {
        scrollViewport();
    } else if (cursorRow_ < kScreenRows) {
        ++cursorRow_;
    }
}

void Console::scrollViewport() {
    auto first = cells_.begin() + index(viewportTop_, 1);
    auto last = cells_.begin() + index(viewportBottom_, 1);
    // The target starts before the source, so this overlapping copy is in the right direction. For
    // a viewport of one row the range is empty and the row is just blanked.
    std::copy(first + kScreenColumns, last + kScreenColumns, first);
    std::fill(last, last + kScreenColumns, ScreenCell{' ', makeAttribute(foreground_, background_)});
}

void Console::printText(std::string_view text) {
    for (char ch : text) putChar(static_cast<uint8_t>(ch));
}

void Console::printLine(std::string_view text) {
    printText(text);
    lineEnd();
}

void Console::clearScreen() {
    ScreenCell blank{' ', makeAttribute(foreground_, background_)};
    std::fill(cells_.begin() + index(viewportTop_, 1), cells_.begin() + index(viewportBottom_, 1) + kScreenColumns,
              blank);
    // The cursor goes to the screen's first row even when the viewport, the only part cleared,
    // starts lower.
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void Console::setTextViewport(int firstRow, int lastRow) {
    viewportTop_ = std::clamp(firstRow, 1, kScreenRows);
    viewportBottom_ = std::clamp(lastRow, viewportTop_, kScreenRows);
}

TickHandle Console::addTickHandler(std::function<void()> handler) {
    int id = nextHandlerId_++;
    handlers_.push_back({id, std::move(handler)});
    return TickHandle(*this, id);
}

ConsoleHandle& ConsoleHandle::operator=(ConsoleHandle&& other) noexcept {
    if (this != &other) {
        // Its own registration is given up before the other's is taken over, and the other is
        // emptied so that only one handle removes it.
        reset();
        console_ = other.console_;
        id_ = other.id_;
        other.console_ = nullptr;
    }
    return *this;
}

void ConsoleHandle::reset() {
    if (console_) console_->removeRegistration(id_);
    console_ = nullptr;
}

// Tick handlers, click targets and wheel keys draw their ids from one counter, so an id matches in
// one list at most.
void Console::removeRegistration(int id) {
    for (auto& h : handlers_)
        if (h.id == id) h.run = nullptr;  // removed after the running tick
    std::erase_if(clickTargets_, [id](const ClickTarget& t) { return t.id == id; });
    std::erase_if(wheelKeys_, [id](const WheelKeys& w) { return w.id == id; });
}

ConsoleHandle Console::addClickTarget(Rect area, std::optional<Key> key) {
    int id = nextHandlerId_++;
    clickTargets_.push_back({id, area, key});
    return ConsoleHandle(*this, id);
}

ConsoleHandle Console::setWheelKeys(Key up, Key down) {
    int id = nextHandlerId_++;
    wheelKeys_.push_back({id, up, down});
    return ConsoleHandle(*this, id);
}

std::optional<Key> Console::arrived(const Key& key) {
    switch (key.mouse) {
        case Mouse::None:
            if (key.ch == KeyChar::CtrlL) {
                backend_.repaint();
                return std::nullopt;
            }
            return key;
        case Mouse::Press:
            // Newest first, so a box opened over another gets the click.
            for (auto t = clickTargets_.rbegin(); t != clickTargets_.rend(); ++t) {
                if (!t->area.contains(key.row, key.column)) continue;
                // A target without a key swallows the click, which keeps it from the targets
                // underneath.
                if (!t->key) return std::nullopt;
                Key clicked = *t->key;
                clicked.mouse = Mouse::Press;
                clicked.row = key.row;
                clicked.column = key.column;
                return clicked;
            }
            return std::nullopt;
        case Mouse::WheelUp:
        case Mouse::WheelDown:
            if (wheelKeys_.empty()) return std::nullopt;
            // The latest setting counts; once it is removed, the one before it applies again.
            return key.mouse == Mouse::WheelUp ? wheelKeys_.back().up : wheelKeys_.back().down;
        case Mouse::Release:
            break;
    }
    return std::nullopt;
}

void Console::runDueTicks() {
    double now = backend_.now();
    // After a long stall (a suspended terminal) catch up a few ticks, not all.
    if (now - nextTickAt_ > 10.0 / kTicksPerSecond) nextTickAt_ = now - 3.0 / kTicksPerSecond;
    // `now` is not read again, so slow handlers cannot keep this loop going. A delay of up to ten
    // ticks is made up in full.
    while (now >= nextTickAt_) {
        ++ticks_;
        nextTickAt_ += 1.0 / kTicksPerSecond;
        // Counted by index because a handler may add another, which can move the vector's
        // contents; the new one runs within the same tick.
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].run) {
                auto run = handlers_[i].run;  // a handler may remove itself
                run();
            }
        }
        std::erase_if(handlers_, [](const Handler& h) { return !h.run; });
    }
}

void Console::present() {
    backend_.present(Frame{cells_, cursorRow_, cursorColumn_, cursorVisible_, cursorFirst_, cursorLast_});
}

void Console::service() {
    runDueTicks();
    present();
    presentedAtTick_ = ticks_;
}

// Takes at most one event from the backend. One that `arrived` drops gives false before the
// deadline, so callers have to loop.
bool Console::gatherKeys(double deadline) {
    if (!queue_.empty()) return true;
    if (auto key = backend_.nextKey(deadline))
        if (auto taken = arrived(*key)) queue_.push_back(*taken);
    return !queue_.empty();
}

void Console::takeArrivedKeys() {
    // A deadline already past asks only for what is there now. Keys beyond the queue's limit are
    // still read, and dropped.
    const double past = backend_.now() - 1;
    while (auto key = backend_.nextKey(past))
        if (auto taken = arrived(*key); taken && queue_.size() < kKeyBufferSize) queue_.push_back(*taken);
}

void Console::waitForKey() {
    for (;;) {
        service();
        if (gatherKeys(nextTickAt_)) return;
    }
}

Key Console::readKey() {
    waitForKey();
    Key key = queue_.front();
    queue_.erase(queue_.begin());
    // Digits come back with scan code 0, whichever key sent them.
    if (key.ch >= '0' && key.ch <= '9') key.scan = 0;
    return key;
}

std::string Console::pollKey() {
    // Loops that poll show the screen once a tick, not on every look.
    runDueTicks();
    if (ticks_ != presentedAtTick_) service();
    if (!gatherKeys(backend_.now() - 1)) return {};
    Key key = queue_.front();
    queue_.erase(queue_.begin());
    if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
    // A key without a character gives two: NUL, then its scan code. The list form keeps the NUL,
    // which would end a C string.
    return std::string{'\0', static_cast<char>(key.scan)};
}

std::string Console::pollWholeKey() {
    constexpr double kLongestKeyWait = 0.5;  // beyond any escape delay in use
    std::string key = pollKey();
    const double until = backend_.now() + kLongestKeyWait;
    // Waits only while a key has begun but is not complete; with nothing under way the empty
    // answer returns at once.
    while (key.empty() && backend_.keyBegun() && backend_.now() < until) {
        gatherKeys(std::min(until, nextTickAt_));
        key = pollKey();
    }
    return key;
}

void Console::queueKeysUntil(double deadline) {
    // Keys typed during a timed wait are kept for later reads, as many as a
    // PC's keyboard buffer held; the rest are dropped.
    while (backend_.now() < deadline) {
        auto key = backend_.nextKey(deadline);
        if (!key) break;
        if (auto taken = arrived(*key); taken && queue_.size() < kKeyBufferSize) queue_.push_back(*taken);
    }
}

void Console::waitTicks(long ticks) {
    // Counts tick boundaries, so the first tick may come sooner than a full period; 0 or less
    // returns without presenting.
    long until = ticks_ + ticks;
    while (ticks_ < until) {
        service();
        // Without this check the wait would last one tick longer.
        if (ticks_ >= until) break;
        queueKeysUntil(nextTickAt_);
    }
}

void Console::pause(long units) {
    double until = backend_.now() + units * kDelayUnitSeconds;
    for (;;) {
        // Runs before the time is checked, so even a pause of 0 presents the screen once.
        service();
        double now = backend_.now();
        if (now >= until) return;
        queueKeysUntil(std::min(until, nextTickAt_));
    }
}

void Console::playTone(int hertz, int ticks) {
    sound_.tone(hertz, ticks / kTicksPerSecond);
    waitTicks(ticks);
}

void Console::playMusic(std::string_view music) {
    MusicScore score = parseMusic(music);
    if (score.background) {
        sound_.playBackground(score.notes);
        return;
    }
    for (const Note& note : score.notes) {
        double total = note.soundSeconds + note.silentSeconds;
        // A note with 0 hertz is a rest: silent, but its time still passes below.
        if (note.hertz > 0) sound_.tone(note.hertz, note.soundSeconds);
        pause(static_cast<long>(total / kDelayUnitSeconds));
    }
}
