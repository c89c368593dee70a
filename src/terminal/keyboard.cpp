// The key wait: the terminal's characters taken as they come, the decoder
// makes keys of them, poll sleeps on standard input and the signal pipe
// until the deadline or until the rest of a sequence is due; resizes and the
// other signals are handled on the way.
#include "keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "monotonic_clock.h"
#include "presenter.h"
#include "terminal_type.h"

namespace {

// The rest of a sequence whose introducer has come may trail behind a slow
// link by more than the Esc delay.
constexpr double kSequenceDelay = 0.25;

bool isQuitKey(Key key) { return key.ch == 'q' || key.ch == 'Q' || key.scan == Scan::Esc; }

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalPresenter& presenter, int wakeFd, std::function<void()> handleSignals,
                                   std::function<void()> lost, std::function<void()> quit)
    : presenter_(presenter),
      input_(STDIN_FILENO),
      wakeFd_(wakeFd),
      handleSignals_(std::move(handleSignals)),
      lost_(std::move(lost)),
      quit_(std::move(quit)),
      described_(terminfoKeySequences()),
      escDelay_(escDelaySeconds(std::getenv("ESCDELAY"))) {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ISIG) != 0) {
        signalCharacters_[0] = {modes.c_cc[VINTR], SIGINT};
        signalCharacters_[1] = {modes.c_cc[VQUIT], SIGQUIT};
        signalCharacters_[2] = {modes.c_cc[VSUSP], SIGTSTP};
    }
}

// Under the progressive keyboard protocol Ctrl-C, Ctrl-\ and Ctrl-Z arrive
// as sequences, which the terminal's line discipline does not see: they act
// as it would have made them act. Otherwise their characters never arrive.
int TerminalKeyboard::signalOf(Key key) const {
    for (const SignalCharacter& s : signalCharacters_)
        if (s.character != _POSIX_VDISABLE && key.ch == s.character) return s.signal;
    return 0;
}

bool TerminalKeyboard::readAvailable() {
    const std::size_t before = pending_.size();
    const bool there = input_.readAvailable(pending_);
    if (pending_.size() != before) {
        lastArrival_ = monotonicSeconds();
        if (answered_) {
            const QueryAnswers answers = takeQueryAnswers(pending_);
            if (answers.progressiveKeys || answers.colours > 0 || answers.deviceAttributes) answered_(answers);
            if (answers.deviceAttributes) answered_ = nullptr;
        }
    }
    return there;
}

std::optional<Key> TerminalKeyboard::next(double deadline) {
    // A print run looks once a line, thousands of times a second: a look
    // within a millisecond of one that found nothing, with no key read in
    // between, finds nothing without asking the terminal, which no typist
    // outruns. A key just read is followed by real looks: what was typed
    // with it (P and Esc at once) is there at the first.
    constexpr double kLookGap = 0.001;
    const double start = monotonicSeconds();
    const bool onlyLooks = deadline <= start;
    if (onlyLooks && pending_.empty() && start - lookedEmptyAt_ < kLookGap) return std::nullopt;
    for (;;) {
        handleSignals_();
        if (!readAvailable()) {
            lost_();  // the terminal hung up
            return std::nullopt;
        }
        double wakeAt = deadline;
        while (!pending_.empty()) {
            DecodedKey decoded = decodeKey(pending_, false, described_);
            if (decoded.length == 0) {
                // The start of a longer key: wait for the rest a while, then
                // take what came as it stands.
                double due = lastArrival_ + (decoded.sequenceBegun ? std::max(escDelay_, kSequenceDelay) : escDelay_);
                if (monotonicSeconds() < due) {
                    wakeAt = std::min(deadline, due);
                    break;
                }
                decoded = decodeKey(pending_, true, described_);
            }
            pending_.erase(0, std::max<std::size_t>(decoded.length, 1));
            // Keys typed while the screen cannot be seen are dropped, as are
            // keys with no PC meaning; before anything was seen, Q and Esc
            // leave.
            if (!decoded.key) continue;
            // A mouse report names a cell of the window; one outside the
            // screen is no click on it.
            if (decoded.key->mouse != Mouse::None && !presenter_.placeOnScreen(*decoded.key)) continue;
            if (int sig = signalOf(*decoded.key); sig != 0) {
                kill(0, sig);  // to the foreground job, as the terminal would
                handleSignals_();
                continue;
            }
            if (!presenter_.tooSmall()) {
                lookedEmptyAt_ = -1;
                return decoded.key;
            }
            // The message to enlarge the window is the presenter's own
            // screen: Ctrl-L draws it again there.
            if (decoded.key->ch == KeyChar::CtrlL) presenter_.retake();
            if (presenter_.nothingSeen() && isQuitKey(*decoded.key)) quit_();
        }
        double now = monotonicSeconds();
        if (now >= deadline) {
            if (onlyLooks && pending_.empty()) lookedEmptyAt_ = now;
            return std::nullopt;
        }
        pollfd fds[2] = {{input_.fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int timeout = static_cast<int>(std::ceil(std::max(wakeAt - now, 0.0) * 1000.0));
        if (poll(fds, wakeFd_ >= 0 ? 2 : 1, timeout) > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            lost_();  // the terminal hung up
            return std::nullopt;
        }
    }
}

void TerminalKeyboard::expectAnswers(std::function<void(const QueryAnswers&)> answered) {
    answered_ = std::move(answered);
}
