// One connection to the CUPS scheduler, worked by a thread of its own, so
// that no request holds the screen: the program hands it tasks and looks
// later whether they have run. A task that makes no progress for too long is
// the caller's to judge (stalledFor); abandoning the line shuts its connection, so that a
// task waiting on a silent scheduler ends at once. The thread never touches
// anything but the connection and what its tasks share with their callers.
#pragma once

#include <cups/cups.h>

#include <functional>
#include <memory>

class SchedulerLine {
public:
    // Runs on the line's thread with its connection (nullptr when the
    // scheduler could not be reached).
    using Task = std::function<void(http_t*)>;

    SchedulerLine();
    // Lets the thread finish the tasks it has and end; never waits for it.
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
};

// Monotonic seconds, the clock the lines and the port measure deadlines on.
double schedulerClock();
