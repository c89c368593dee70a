// The scheduler line's thread: the signals it leaves to the program's thread,
// and those it must not hold back.
#include "scheduler_line.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>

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
