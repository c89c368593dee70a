// The scheduler line's thread: the signals it leaves to the program's thread,
// and those it must not hold back; a stuck line abandoned, and every thread
// joined.
#include "scheduler_line.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <future>
#include <string>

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

TEST(SchedulerLine, AbandoningALineStuckOnASilentSchedulerEndsItsTaskAndThread) {
    SilentServer server;
    std::promise<void> ended;
    std::future<void> taskEnded = ended.get_future();
    {
        SchedulerLine line;
        // The request goes out and its answer never comes.
        line.post([&ended](http_t* http) {
            if (http) ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES), "/"));
            ended.set_value();
        });
        const double start = schedulerClock();
        while (line.stalledFor() < 0.3 && schedulerClock() - start < 10) usleep(10'000);
        ASSERT_GE(line.stalledFor(), 0.3) << "the task never got stuck";
        EXPECT_EQ(taskEnded.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        line.abandon();
        EXPECT_EQ(line.waiting(), 1);  // the running task counts until it returns
        EXPECT_EQ(taskEnded.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }
    const double before = schedulerClock();
    finishSchedulerLines(5);
    EXPECT_LT(schedulerClock() - before, 1.0);
}

TEST(SchedulerLine, ALineLetGoFinishesItsTasksBeforeItIsJoined) {
    NoCupsServer noServer;
    std::atomic<int> ran{0};
    {
        SchedulerLine line;
        for (int i = 0; i < 3; ++i)
            line.post([&ran](http_t*) {
                usleep(20'000);
                ++ran;
            });
    }
    finishSchedulerLines(5);
    EXPECT_EQ(ran, 3);
}
