// The line's thread: waits for tasks, connects on the first, runs them in
// order. Signals stay with the program's own thread, so that no wait here is
// cut short by one, and none of the program's waits is held by this one.
// Every thread is joined: a line let go hands its thread to the threads
// still ending, which the next line and the program's end join.
#include "scheduler_line.h"

#include <linux/sockios.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kConnectMilliseconds = 5000;
constexpr double kExitSeconds = 5.0;     // what lines left at exit may still finish
constexpr double kSilenceSeconds = 0.2;  // a wait on the connection looks up this often
constexpr double kLastEndSeconds = 1.0;  // an abandoned line's thread gets this long to end

}  // namespace

double schedulerClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct SchedulerLine::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::deque<Task> tasks;
    int unfinished = 0;
    double busySince = 0;   // when the task now running began, 0 for none
    double progressAt = 0;  // when its connection last sent bytes on
    int queuedBytes = 0;    // in the connection's send queue when last seen
    // A duplicate of the connection's socket, -1 for none. libcups may close
    // and reopen its own descriptor (a reconnect); this one stays the same
    // socket until the thread, which alone opens and closes it, replaces it.
    int watchFd = -1;
    int watchedFd = -1;  // the descriptor watchFd duplicates; the thread's alone
    bool closing = false, abandoned = false, ended = false;

    void shutWatched() {
        if (watchFd >= 0) shutdown(watchFd, SHUT_RDWR);
    }
};

namespace {

using State = SchedulerLine::State;

// Keeps the duplicate on the connection libcups now uses; under the lock.
void watch(State& s, http_t* http) {
    const int fd = http ? httpGetFd(http) : -1;
    if (fd == s.watchedFd) return;
    s.watchedFd = fd;
    if (s.watchFd >= 0) close(s.watchFd);
    s.watchFd = fd >= 0 ? dup(fd) : -1;
    if (s.abandoned) s.shutWatched();
}

// Called by libcups on the line's thread while a wait on the connection
// has heard nothing for a while: an abandoned line stops waiting, and the
// duplicate follows a connection libcups has made anew meanwhile.
int keepWaiting(http_t* http, void* state) {
    State& s = *static_cast<State*>(state);
    std::lock_guard lock(s.mutex);
    watch(s, http);
    return s.abandoned ? 0 : 1;
}

void work(const std::shared_ptr<State>& shared) {
    State& s = *shared;
    http_t* http = nullptr;
    bool tried = false;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return !s.tasks.empty() || s.closing; });
        if (s.tasks.empty() || s.abandoned) break;
        SchedulerLine::Task task = std::move(s.tasks.front());
        s.tasks.pop_front();
        s.busySince = s.progressAt = schedulerClock();
        s.queuedBytes = 0;
        lock.unlock();
        if (!tried) {
            tried = true;
            http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMilliseconds,
                                nullptr);
            if (http) httpSetTimeout(http, kSilenceSeconds, keepWaiting, &s);
            lock.lock();
            watch(s, http);
            lock.unlock();
        }
        task(http);
        lock.lock();
        watch(s, http);
        s.busySince = 0;
        --s.unfinished;
        s.settled.notify_all();
    }
    if (s.watchFd >= 0) close(s.watchFd);
    s.watchFd = -1;
    lock.unlock();
    if (http) httpClose(http);
    lock.lock();
    s.ended = true;
    s.settled.notify_all();
}

void abandonState(State& s) {
    std::lock_guard lock(s.mutex);
    s.abandoned = true;
    s.closing = true;
    s.unfinished -= static_cast<int>(s.tasks.size());
    s.tasks.clear();
    s.settled.notify_all();
    s.shutWatched();
    s.wake.notify_all();
}

bool endedBy(State& s, double until) {
    std::unique_lock lock(s.mutex);
    return s.settled.wait_for(lock, std::chrono::duration<double>(std::max(0.0, until - schedulerClock())),
                              [&] { return s.ended; });
}

struct Ending {
    std::thread thread;
    std::shared_ptr<State> state;
};

// The threads of the lines let go, until joined.
class EndingLines {
public:
    ~EndingLines() { finish(kExitSeconds); }

    void add(std::thread thread, std::shared_ptr<State> state) {
        std::lock_guard lock(mutex_);
        std::erase_if(lines_, [](Ending& e) {
            if (!endedBy(*e.state, 0)) return false;
            e.thread.join();
            return true;
        });
        lines_.push_back({std::move(thread), std::move(state)});
    }

    // A line's last task may let a line of its own go: those are joined too.
    void finish(double seconds) {
        const double until = schedulerClock() + seconds;
        for (;;) {
            std::vector<Ending> lines;
            {
                std::lock_guard lock(mutex_);
                lines.swap(lines_);
            }
            if (lines.empty()) return;
            joinAll(lines, until);
        }
    }

private:
    static void joinAll(std::vector<Ending>& lines, double until) {
        for (Ending& e : lines) {
            if (!endedBy(*e.state, until)) abandonState(*e.state);
            // Abandoned, a line ends within a wait on its connection; one
            // that cannot (a connect that hangs) is left to the process's end.
            if (endedBy(*e.state, std::max(until, schedulerClock() + kLastEndSeconds)))
                e.thread.join();
            else
                e.thread.detach();
        }
    }

    std::mutex mutex_;
    std::vector<Ending> lines_;
};

EndingLines& endingLines() {
    static EndingLines lines;
    return lines;
}

}  // namespace

SchedulerLine::SchedulerLine() : state_(std::make_shared<State>()) {
    endingLines();  // made before any thread, so that it outlives them all
    // The thread starts with every signal blocked but those of a crash, which
    // a blocked mask would turn into a death without the program's handler
    // (and so without the terminal given back); the program's thread keeps
    // its own mask.
    sigset_t all, before;
    sigfillset(&all);
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP}) sigdelset(&all, crash);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread(work, state_);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SchedulerLine::~SchedulerLine() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
        state_->wake.notify_all();
    }
    endingLines().add(std::move(thread_), state_);
}

void SchedulerLine::post(Task task) {
    std::lock_guard lock(state_->mutex);
    if (state_->abandoned) return;
    state_->tasks.push_back(std::move(task));
    ++state_->unfinished;
    state_->wake.notify_all();
}

int SchedulerLine::waiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->unfinished;
}

bool SchedulerLine::settle(double seconds, int atMost) const {
    std::unique_lock lock(state_->mutex);
    return state_->settled.wait_for(lock, std::chrono::duration<double>(seconds),
                                    [&] { return state_->unfinished <= atMost; });
}

double SchedulerLine::stalledFor() const {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (s.busySince == 0) return 0;
    const double now = schedulerClock();
    // Bytes that left the send queue reached the scheduler (or the wire to
    // it): the request is moving. The queue only grows while the task writes.
    int queued = 0;
    if (s.watchFd >= 0 && ioctl(s.watchFd, SIOCOUTQ, &queued) == 0) {
        if (queued < s.queuedBytes) s.progressAt = now;
        s.queuedBytes = queued;
    }
    return now - s.progressAt;
}

void SchedulerLine::abandon() { abandonState(*state_); }

void finishSchedulerLines(double seconds) { endingLines().finish(seconds); }
