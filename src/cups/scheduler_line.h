// One connection to the CUPS scheduler, worked by a thread of its own, so
// that no request holds the screen: the program hands it tasks and looks
// later whether they have run. A task that makes no progress for too long is
// the caller's to judge (stalledFor); abandoning the line shuts its
// connection, so that a task waiting on a silent scheduler ends at once.
// The connection belongs to the line's thread alone: the program's thread
// sees only a duplicate of its socket, kept under the line's lock, to watch
// its send queue and to shut it.
#pragma once

#include <cups/cups.h>

#include <functional>
#include <memory>
#include <thread>

class SchedulerLine {
public:
    // Runs on the line's thread with its connection (nullptr when the
    // scheduler could not be reached).
    using Task = std::function<void(http_t*)>;

    SchedulerLine();
    // Lets the thread finish the tasks it has and end, without waiting for
    // it: finishSchedulerLines joins it.
    ~SchedulerLine();
    SchedulerLine(const SchedulerLine&) = delete;
    SchedulerLine& operator=(const SchedulerLine&) = delete;

    void post(Task task);
    // Tasks posted and not yet finished.
    int waiting() const;
    // Waits at most `seconds` until no more than `atMost` of the tasks posted
    // are unfinished; whether that is so. For short waits only: the screen
    // does not move meanwhile.
    bool settle(double seconds, int atMost = 0) const;
    // Monotonic seconds since the task now running last made progress, 0
    // when none runs: since it began, or since the scheduler last took bytes
    // off the connection's send queue (a slow link is not a dead one).
    double stalledFor() const;
    // Shuts the connection and drops the tasks not begun; the line takes no
    // more.
    void abandon();

    struct State;  // shared by the line and its thread

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// Joins the threads of every line let go: each may finish what it was
// given until `seconds` from now; a line still busy then is abandoned and
// joined once its connection is shut. Called before the program ends, so
// that no thread is inside libcups while the process goes.
void finishSchedulerLines(double seconds);

// Monotonic seconds, the clock the lines and the port measure deadlines on.
double schedulerClock();
