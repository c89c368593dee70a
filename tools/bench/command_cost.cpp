// Timing a command and reading its peak resident set from wait4.
#include "command_cost.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>

// Starts a command directly through posix_spawnp, waits for that one child and turns what wait4
// reports into its wall-clock time, peak memory and status.
extern char** environ;

CommandCost measureCommand(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    struct rusage usage {};
    // wait4 hands back this child's own usage, so commands measured earlier do not raise the peak.
    if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost " + command[0]);
    CommandCost cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.peakKilobytes = usage.ru_maxrss;
    // An exit code of 3 stays 3, while an end by signal 9 gives 137.
    cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return cost;
}
