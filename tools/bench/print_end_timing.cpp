// The print run's end timed against lp and a wait; the wait looks at the job
// on a connection made before the clock starts, as the fastest waiter would.
#include "print_end_timing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "cups_requests.h"
#include "scheduler_line.h"

// Times three things in turn each round: the program scoring and printing a class, the same
// scoring without print, and lp sending the same bytes followed by a wait for its job. The bytes
// are made once beforehand, and one scheduler line is opened early and shared by every wait. A
// failure at any step throws and ends the whole measurement.
extern char** environ;

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

std::string runForOutput(const std::vector<std::string>& command, bool refusedToo) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or the read below would never see the
    // end of the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // The output is drained before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        !(WEXITSTATUS(status) == 0 || (refusedToo && WEXITSTATUS(status) == 1)))
        throw std::runtime_error(command[0] + " failed");
    return text;
}

void awaitCompleted(SchedulerLine& line, const std::string& uri, int jobId) {
    const double until = now() + 30;
    for (;;) {
        // The posted function shares ownership of the look, so its target outlives this loop turn
        // even if a throw leaves first.
        auto look = std::make_shared<Look>();
        line.post([look, uri, jobId](http_t* http) { lookAt(http, uri, jobId, *look); });
        if (!line.settle(5) || look->code) throw std::runtime_error("the scheduler did not answer");
        if (look->job.state == IppState::JobCompleted) return;
        if (look->job.state == IppState::JobCanceled || look->job.state == IppState::JobAborted)
            throw std::runtime_error("lp's job did not complete");
        // The limit is tested only after a look, so a job found completed counts even past 30
        // seconds.
        if (now() > until) throw std::runtime_error("lp's job took too long");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int lpRaw(const std::string& queue, const std::string& file) {
    const std::string said = runForOutput({"lp", "-d", queue, "-o", "raw", file});
    const std::size_t at = said.find(queue + "-");
    if (at == std::string::npos) throw std::runtime_error("lp named no job");
    // For queue "lab", "request id is lab-12 (1 file(s))" leaves "12 (1 file(s))", and stoi stops
    // at the space, giving 12.
    return std::stoi(said.substr(at + queue.size() + 1));
}

PrintEndTimings timePrintEnds(const std::string& program, const std::string& classFile, const std::string& queue,
                              int rounds) {
    const std::string bytes = "/tmp/ksm-bench-print-" + std::to_string(getpid()) + ".bin";
    runForOutput({program, "--score-class", classFile, "--print-to", bytes}, true);
    const std::string uri = "ipp://localhost/printers/" + queue;
    SchedulerLine line;
    auto warm = std::make_shared<Look>();
    // An untimed look with job 0 uses the line first, so that connecting does not fall into the
    // first lp figure.
    line.post([warm, uri](http_t* http) { lookAt(http, uri, 0, *warm); });
    line.settle(5);
    PrintEndTimings t;
    for (int r = 0; r < rounds; ++r) {
        double start = now();
        runForOutput({program, "--score-class", classFile, "--print"}, true);
        t.ksm.push_back(now() - start);

        start = now();
        runForOutput({program, "--score-class", classFile}, true);
        t.ksmAlone.push_back(now() - start);

        start = now();
        // lpRaw returns before the wait begins, so the figure spans lp's own run and the job's
        // completion.
        awaitCompleted(line, uri, lpRaw(queue, bytes));
        t.lpAndWait.push_back(now() - start);
    }
    unlink(bytes.c_str());
    return t;
}
