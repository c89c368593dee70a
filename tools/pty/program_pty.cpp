// The pseudo-terminal: forkpty, the program a job under a waiting parent as
// under a shell, poll and read, queries answered as they come, the process
// reaped once.
#include "program_pty.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "monotonic_clock.h"

namespace {

constexpr double kPatienceSeconds = 5;
constexpr std::string_view kKeyboardQuery = "\033[?u", kAttributesQuery = "\033[c";
constexpr std::string_view kKeyboardAnswer = "\033[?0u", kAttributesAnswer = "\033[?62;22c";
constexpr std::string_view kPaletteQuery = "\033]4;255;?\033\\";
constexpr std::string_view kPaletteAnswer = "\033]4;255;rgb:eeee/eeee/eeee\033\\";

// In the child: the program as a shell runs it, a job of its own in the
// terminal's foreground, so that Ctrl-Z stops it; this process waits for it
// and ends as it did.
[[noreturn]] void runAsJob(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const char* name : {"TMUX", "STY", "ESCDELAY", "KSM_MOUSE"}) unsetenv(name);
    for (const std::string& setting : environment) {
        const std::size_t equals = setting.find('=');
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t job = fork();
    if (job == 0) {
        ::signal(SIGTTOU, SIG_IGN);  // taking the foreground from behind
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        ::signal(SIGTTOU, SIG_DFL);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    while (job > 0 && waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (job < 0 || WIFEXITED(status)) _exit(job < 0 ? 127 : WEXITSTATUS(status));
    ::signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
}

}  // namespace

ProgramPty::ProgramPty(const std::string& program, Answers answers, int rows, int columns,
                       const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    : answers_(answers), screen_(rows, columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    started_ = monotonicSeconds();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) runAsJob(program, arguments, environment);
}

ProgramPty::~ProgramPty() {
    if (!reaped_) {
        signal(SIGTERM);
        signal(SIGCONT);
        // Read on until it has gone, so that it never blocks writing.
        for (int i = 0; i < 100 && waitpid(pid_, &status_, WNOHANG) == 0; ++i) readFor(20);
        waitpid(pid_, &status_, 0);
    }
    close(master_);
}

void ProgramPty::type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("cannot type");
}

// The job is the terminal's foreground process group.
pid_t ProgramPty::job() const { return tcgetpgrp(master_); }

void ProgramPty::signal(int sig) {
    pid_t group = job();
    if (group > 0 && group != pid_) {
        kill(-group, sig);
    } else {
        kill(pid_, sig);  // not started yet: the waiting parent, whose end hangs the terminal up
    }
}

bool ProgramPty::stopped() const {
    std::ifstream stat("/proc/" + std::to_string(job()) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

double ProgramPty::waitUntil(const std::function<bool(const std::string&)>& shows, const std::string& what) {
    if (shows(screen_.text())) return monotonicSeconds();
    double deadline = monotonicSeconds() + kPatienceSeconds;
    while (monotonicSeconds() < deadline) {
        // Asked again after every read, output or not: a condition such as
        // the job having stopped comes true with nothing written.
        double arrived = readFor(100);
        if (shows(screen_.text())) return arrived > 0 ? arrived : monotonicSeconds();
    }
    throw std::runtime_error("timed out waiting for " + what);
}

double ProgramPty::waitForText(const std::string& text) {
    return waitUntil([&text](const std::string& s) { return s.find(text) != std::string::npos; }, text);
}

std::size_t ProgramPty::waitForOutput(std::string_view bytes, std::size_t from, const std::string& what) {
    double deadline = monotonicSeconds() + kPatienceSeconds;
    for (;;) {
        std::size_t at = output_.find(bytes, from);
        if (at != std::string::npos) return at;
        if (monotonicSeconds() >= deadline) throw std::runtime_error("timed out waiting for " + what);
        readFor(100);
    }
}

void ProgramPty::settle(int millis) {
    double until = monotonicSeconds() + millis / 1000.0;
    while (monotonicSeconds() < until) readFor(static_cast<int>((until - monotonicSeconds()) * 1000) + 1);
}

int ProgramPty::waitForExit() {
    double deadline = monotonicSeconds() + kPatienceSeconds;
    while (!reaped_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            // What it wrote last may still wait in the pseudo-terminal; on a
            // loaded machine the end can be reaped before it was read.
            while (readFor(50) != 0) {
            }
            break;
        }
        if (monotonicSeconds() >= deadline) throw std::runtime_error("timed out waiting for the program to end");
        readFor(20);
    }
    return status_;
}

double ProgramPty::readFor(int millis) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, millis) <= 0) return 0;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return 0;
    double arrived = monotonicSeconds();
    std::string_view bytes(buffer, static_cast<std::size_t>(n));
    output_ += bytes;
    screen_.feed(bytes);
    answer();
    return arrived;
}

// Each query whole in the output gets its answer, in the order they came.
void ProgramPty::answer() {
    const std::string_view queries[] = {kKeyboardQuery, kAttributesQuery, kPaletteQuery};
    for (;;) {
        std::size_t at = std::string::npos, which = 0;
        for (std::size_t q = 0; q < std::size(queries); ++q) {
            if (std::size_t found = output_.find(queries[q], answered_); found < at) {
                at = found;
                which = q;
            }
        }
        if (at == std::string::npos) {
            // A query cut off at the end is looked at again with the rest.
            const std::size_t keep = kPaletteQuery.size() - 1;  // the longest, but for its last byte
            answered_ = std::max(answered_, output_.size() < keep ? 0 : output_.size() - keep);
            return;
        }
        answered_ = at + queries[which].size();
        if (which == 0 && answers_ == Answers::ProgressiveKeys) type(kKeyboardAnswer);
        if (which == 1 && answers_ != Answers::Nothing) type(kAttributesAnswer);
        if (which == 2 && answers_ == Answers::Palette) type(kPaletteAnswer);
    }
}
