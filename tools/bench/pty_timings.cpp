// The program on a pseudo-terminal: started, walked to the main menu and
// through Compute Scores and back, each screen waited for by its text.
#include "pty_timings.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "monotonic_clock.h"
#include "test_terminal.h"

namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr int kPatienceMillis = 5000;

class Session {
public:
    explicit Session(const std::string& program) {
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        started_ = monotonicSeconds();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Session() {
        kill(pid_, SIGTERM);
        // Read on until it has gone, so that it never blocks writing.
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) readFor(20);
        close(master_);
        waitpid(pid_, nullptr, 0);
    }
    double started() const { return started_; }
    void type(const std::string& keys) {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("cannot type");
    }
    // The time at which the screen first showed what `shows` looks for.
    double waitUntil(const std::function<bool(const std::string&)>& shows, const char* what) {
        double deadline = monotonicSeconds() + kPatienceMillis / 1000.0;
        while (monotonicSeconds() < deadline) {
            double arrived = readFor(100);
            if (arrived > 0 && shows(screen_.text())) return arrived;
        }
        throw std::runtime_error(std::string("timed out waiting for ") + what);
    }

    // Takes in what arrives for `millis`.
    void settle(int millis) {
        double until = monotonicSeconds() + millis / 1000.0;
        while (monotonicSeconds() < until) readFor(static_cast<int>((until - monotonicSeconds()) * 1000) + 1);
    }

private:
    // Feeds what arrives within `millis`; the arrival time, or 0.
    double readFor(int millis) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, millis) <= 0) return 0;
        char buffer[65536];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return 0;
        double arrived = monotonicSeconds();
        screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        return arrived;
    }

    TestTerminal screen_{kRows, kColumns};
    int master_ = -1;
    pid_t pid_ = -1;
    double started_ = 0;
};

bool has(const std::string& screen, const char* text) { return screen.find(text) != std::string::npos; }

}  // namespace

ProgramTimings measureTimings(const std::string& program, int rounds) {
    // A copy: the settings written at the end must not touch the build's file.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ksm-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path copy = dir / "ksm";
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    ProgramTimings timings;
    // The image's last line: the blinking "Please Wait..." may be in its dark half.
    auto title = [](const std::string& s) { return has(s, "The Orvane Program Software Team"); };
    for (int i = 0; i < rounds; ++i) {
        Session session(copy.string());
        timings.startToTitle.push_back(session.waitUntil(title, "the title screen") - session.started());
    }
    {
        Session session(copy.string());
        session.waitUntil(title, "the title screen");
        double ready = session.waitUntil(
            [](const std::string& s) { return has(s, "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"); }, "the key prompt");
        timings.startToReady = ready - session.started();
        auto menu = [](const std::string& s) {
            return has(s, "MAIN MENU") && has(s, "Quit Program") && has(s, "BRANDELL") && !has(s, "When Done");
        };
        session.type(" ");
        session.waitUntil(menu, "the main menu");
        for (int i = 0; i < rounds; ++i) {
            session.settle(200);
            double entered = monotonicSeconds();
            session.type("\r");
            timings.enterToScores.push_back(
                session.waitUntil([](const std::string& s) { return has(s, "<ESC> When Done"); }, "Compute Scores") -
                entered);
            session.settle(200);
            double pressed = monotonicSeconds();
            session.type("\033");
            timings.escToMenu.push_back(session.waitUntil(menu, "the main menu again") - pressed);
        }
    }
    std::filesystem::remove_all(dir);
    return timings;
}
