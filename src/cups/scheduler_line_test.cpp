// The scheduler line's thread: the signals it leaves to the program's thread,
// and those it must not hold back.
#include "scheduler_line.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <future>

#include "print_fixture.h"

TEST(SchedulerLine, ItsThreadLeavesSignalsToTheProgramButNotACrash) {
    NoCupsServer noServer;
    sigset_t mask;
    sigemptyset(&mask);
    {
        SchedulerLine line;
        line.post([&mask](http_t*) { pthread_sigmask(SIG_SETMASK, nullptr, &mask); });
        ASSERT_TRUE(line.settle(10));
    }
    for (int sig : {SIGWINCH, SIGTERM, SIGINT, SIGTSTP, SIGCONT, SIGALRM}) EXPECT_EQ(sigismember(&mask, sig), 1) << sig;
    // A fault on the line's thread must reach the handler that gives the
    // terminal back; blocked, it would kill the process without it.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) EXPECT_EQ(sigismember(&mask, sig), 0) << sig;
}

TEST(SchedulerLine, SettlesOnceNoMoreThanTheTasksAllowedAreUnfinished) {
    NoCupsServer noServer;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    SchedulerLine line;
    line.post([](http_t*) {});
    line.post([released](http_t*) { released.wait(); });
    EXPECT_TRUE(line.settle(10, 1));     // the first has run, the second waits
    EXPECT_FALSE(line.settle(0.05, 0));  // and holds the line
    release.set_value();
    EXPECT_TRUE(line.settle(10));
}
