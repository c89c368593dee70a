// Signal handlers for the terminal session: a self-pipe wakes the key wait
// for the ending, suspending and resizing signals; crash signals write a prepared reset
// text and restore the saved terminal modes, then re-raise.
#include "terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace terminal_signals {
namespace {

// The signals whose default action ends the process and that arrive from
// outside (SIGALRM among them, which the watchdog uses too); the real-time
// signals are added at install.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,
                                  SIGPROF, SIGIO,  SIGPWR, SIGXCPU, SIGQUIT, SIGSTKFLT};
constexpr int kSuspendSignals[] = {SIGTSTP, SIGCONT};
constexpr int kResizeSignal = SIGWINCH;
// Raised by the program itself: the process cannot go on.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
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

template <typename Visit>
void forEachEndingSignal(Visit visit) {
    for (int sig : kEndingSignals) visit(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(sig);
}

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

// Async-signal-safe: the default action back, the signal unblocked, raised.
[[noreturn]] void dieBy(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void onEnding(int sig) {
    int expected = 0;
    if (!endingSignal.compare_exchange_strong(expected, sig)) {
        // A second ending signal (or the watchdog): the main flow is stuck;
        // end here by the first one.
        restoreTerminal();
        dieBy(expected);
    }
    pending.fetch_or(kEnd);
    alarm(kWatchdogSeconds);
    wake();
}

void onSuspend(int sig) {
    pending.fetch_or(sig == SIGTSTP ? kSuspend : kContinue);
    wake();
}

void onResize(int) {
    pending.fetch_or(kResize);
    wake();
}

void onCrash(int sig) {
    restoreTerminal();
    // SA_RESETHAND has put the default action back; SA_NODEFER lets the
    // re-raised signal act at once (a fault would also recur on return).
    raise(sig);
}

bool setHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return sigaction(sig, &action, nullptr) == 0;
}

}  // namespace

void setResetSequence(const std::string& resetSequence) {
    resetLength.store(0);
    std::size_t length = std::min(resetSequence.size(), kResetCapacity);
    std::memcpy(resetText, resetSequence.data(), length);
    resetLength.store(length);
}

bool install(const termios& saved) {
    resetLength.store(0);
    savedModes = saved;
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    pending.store(0);
    endingSignal.store(0);
    installed = true;
    bool ok = true;
    forEachEndingSignal([&](int sig) { ok = setHandler(sig, onEnding, SA_RESTART) && ok; });
    for (int sig : kSuspendSignals) ok = setHandler(sig, onSuspend, SA_RESTART) && ok;
    ok = setHandler(kResizeSignal, onResize, SA_RESTART) && ok;
    for (int sig : kCrashSignals) ok = setHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER) && ok;
    for (int sig : kIgnoredSignals) ok = setHandler(sig, SIG_IGN, 0) && ok;
    if (!ok) {
        int e = errno;
        uninstall();
        errno = e;
    }
    return ok;
}

void uninstall() {
    if (!installed) return;
    alarm(0);
    forEachEndingSignal([](int sig) { signal(sig, SIG_DFL); });
    for (int sig : kSuspendSignals) signal(sig, SIG_DFL);
    signal(kResizeSignal, SIG_DFL);
    for (int sig : kCrashSignals) signal(sig, SIG_DFL);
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
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // returns once continued
    setHandler(SIGTSTP, onSuspend, SA_RESTART);
    pending.fetch_and(~kContinue);  // this continuation is the resume itself
}

void endBy(int signal) { dieBy(signal); }

AsynchronousSignalsBlocked::AsynchronousSignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    forEachEndingSignal([&](int sig) { sigaddset(&blocked, sig); });
    for (int sig : kSuspendSignals) sigaddset(&blocked, sig);
    sigaddset(&blocked, kResizeSignal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

AsynchronousSignalsBlocked::~AsynchronousSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace terminal_signals
