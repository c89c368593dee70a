// The line's thread: waits for tasks, connects on the first, runs them in
// order. Signals stay with the program's own thread, so that no wait here is
// cut short by one, and none of the program's waits is held by this one.
#include "scheduler_line.h"

#include <linux/sockios.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kConnectMilliseconds = 5000;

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
    http_t* http = nullptr;
    bool closing = false, abandoned = false;
};

namespace {

void work(const std::shared_ptr<SchedulerLine::State>& shared) {
    SchedulerLine::State& s = *shared;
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
            lock.lock();
            s.http = http;
            if (s.abandoned && http) shutdown(httpGetFd(http), SHUT_RDWR);
            lock.unlock();
        }
        task(http);
        lock.lock();
        s.busySince = 0;
        --s.unfinished;
        s.settled.notify_all();
    }
    s.http = nullptr;
    lock.unlock();
    if (http) httpClose(http);
}

}  // namespace

SchedulerLine::SchedulerLine() : state_(std::make_shared<State>()) {
    // The thread starts with every signal blocked but those of a crash, which
    // a blocked mask would turn into a death without the program's handler
    // (and so without the terminal given back); the program's thread keeps
    // its own mask.
    sigset_t all, before;
    sigfillset(&all);
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP}) sigdelset(&all, crash);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(work, state_).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SchedulerLine::~SchedulerLine() {
    std::lock_guard lock(state_->mutex);
    state_->closing = true;
    state_->wake.notify_all();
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
    if (s.http && ioctl(httpGetFd(s.http), SIOCOUTQ, &queued) == 0) {
        if (queued < s.queuedBytes) s.progressAt = now;
        s.queuedBytes = queued;
    }
    return now - s.progressAt;
}

void SchedulerLine::abandon() {
    std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    state_->closing = true;
    state_->unfinished -= static_cast<int>(state_->tasks.size());
    state_->tasks.clear();
    state_->settled.notify_all();
    if (state_->http) shutdown(httpGetFd(state_->http), SHUT_RDWR);
    state_->wake.notify_all();
}
