// The key wait: curses reads without delay, poll sleeps on standard input
// and the signal pipe until the deadline, resizes are handled on the way.
#include "keyboard.h"

#include <cmath>
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include "key_map.h"
#include "monotonic_clock.h"
#include "presenter.h"

TerminalKeyboard::TerminalKeyboard(TerminalPresenter& presenter, int wakeFd, std::function<void()> handleSignals,
                                   std::function<void()> lost)
    : presenter_(presenter), wakeFd_(wakeFd), handleSignals_(std::move(handleSignals)), lost_(std::move(lost)) {}

std::optional<Key> TerminalKeyboard::next(double deadline) {
    for (;;) {
        handleSignals_();
        // The screen reads without delay (nodelay), but still waits the
        // short Esc delay for the rest of a key's sequence.
        wint_t value = 0;
        int status = wget_wch(stdscr, &value);
        presenter_.afterRead();
        if (status == KEY_CODE_YES && value == KEY_RESIZE) {
            presenter_.resized();
            continue;
        }
        if (status != ERR) {
            // Keys typed while the screen cannot be seen are dropped, as are
            // keys with no PC meaning.
            auto key = mapTerminalKey(status == KEY_CODE_YES, static_cast<int>(value));
            if (key && !presenter_.tooSmall()) return key;
            continue;
        }
        double left = deadline - monotonicSeconds();
        if (left <= 0) return std::nullopt;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int timeout = static_cast<int>(std::ceil(left * 1000.0));
        if (poll(fds, wakeFd_ >= 0 ? 2 : 1, timeout) > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            lost_();  // the terminal hung up
            return std::nullopt;
        }
    }
}
