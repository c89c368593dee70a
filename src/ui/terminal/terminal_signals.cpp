// Signal handlers for the terminal session: a self-pipe wakes the key wait
// for the ending and suspending signals; crash signals write a prepared reset
// text and restore the saved terminal modes, then re-raise.
#include "terminal_signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace terminal_signals {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSuspendSignals[] = {SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr unsigned kWatchdogSeconds = 3;  // a busy main flow gets this long to end

// Fixed storage: the handlers may not allocate.
constexpr std::size_t kResetCapacity = 512;
char resetText[kResetCapacity];
std::atomic<std::size_t> resetLength{0};
termios savedModes{};
bool installed = false;
int pipeEnds[2] = {-1, -1};

std::atomic<unsigned> pending{0};
std::atomic<int> endingSignal{0};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void restoreTerminal() {
    std::size_t length = resetLength.load();
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = write(STDOUT_FILENO, resetText + done, length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void wake() {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void onEnding(int sig) {
    int expected = 0;
    if (!endingSignal.compare_exchange_strong(expected, sig)) {
        // A second ending signal: the main flow is stuck; end here.
        restoreTerminal();
        _exit(128 + expected);
    }
    pending.fetch_or(kEnd);
    alarm(kWatchdogSeconds);
    wake();
}

void onWatchdog(int) {
    restoreTerminal();
    _exit(128 + endingSignal.load());
}

void onSuspend(int sig) {
    pending.fetch_or(sig == SIGTSTP ? kSuspend : kContinue);
    wake();
}

void onCrash(int sig) {
    restoreTerminal();
    // SA_RESETHAND has put the default action back; SA_NODEFER lets the
    // re-raised signal act at once (a fault would also recur on return).
    raise(sig);
}

void setHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

}  // namespace

void setResetSequence(const std::string& resetSequence) {
    resetLength.store(0);
    std::size_t length = std::min(resetSequence.size(), kResetCapacity);
    std::memcpy(resetText, resetSequence.data(), length);
    resetLength.store(length);
}

void install(const std::string& resetSequence, const termios& saved) {
    setResetSequence(resetSequence);
    savedModes = saved;
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    pending.store(0);
    endingSignal.store(0);
    for (int sig : kEndingSignals) setHandler(sig, onEnding, SA_RESTART);
    for (int sig : kSuspendSignals) setHandler(sig, onSuspend, SA_RESTART);
    for (int sig : kCrashSignals) setHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER);
    setHandler(SIGALRM, onWatchdog, 0);
    installed = true;
}

void uninstall() {
    if (!installed) return;
    for (int sig : kEndingSignals) signal(sig, SIG_DFL);
    for (int sig : kSuspendSignals) signal(sig, SIG_DFL);
    for (int sig : kCrashSignals) signal(sig, SIG_DFL);
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    installed = false;
}

int wakeFd() { return pipeEnds[0]; }

unsigned takePending(int& endSignal) {
    char drain[64];
    while (pipeEnds[0] >= 0 && read(pipeEnds[0], drain, sizeof drain) > 0) {
    }
    endSignal = endingSignal.load();
    return pending.exchange(0);
}

void stopHere() {
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // returns once continued
    setHandler(SIGTSTP, onSuspend, SA_RESTART);
    pending.fetch_and(~kContinue);  // this continuation is the resume itself
}

}  // namespace terminal_signals
