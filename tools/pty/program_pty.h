// The program file run on a pseudo-terminal of our own, its output read
// through the test terminal: started, typed at, signalled, and waited for by
// what its screen shows or what it wrote. The pseudo-terminal can answer the
// start-up queries as a terminal of the VT100's line does, as one that
// speaks the progressive keyboard protocol, and as xterm, which tells its
// palette.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "test_terminal.h"

class ProgramPty {
public:
    enum class Answers {
        Nothing,           // a terminal that answers no query
        DeviceAttributes,  // its device attributes alone, as xterm does
        ProgressiveKeys,   // the progressive keyboard protocol's flags first
        Palette,           // its palette's colour 255 too, as xterm does
    };
    // Starts `program` with TERM=xterm-256color and a UTF-8 locale, outside
    // any multiplexer, on a rows x columns terminal, as a shell starts a job;
    // with `arguments`, and `environment` ("NAME=value") set over that.
    explicit ProgramPty(const std::string& program, Answers answers = Answers::DeviceAttributes, int rows = 25,
                        int columns = 80, const std::vector<std::string>& arguments = {},
                        const std::vector<std::string>& environment = {});
    ~ProgramPty();  // ends it with SIGTERM if it still runs
    ProgramPty(const ProgramPty&) = delete;
    ProgramPty& operator=(const ProgramPty&) = delete;

    double started() const { return started_; }
    void type(std::string_view keys);
    // Sends `sig` to the program (its job, as the terminal would).
    void signal(int sig);
    // The program is stopped (Ctrl-Z).
    bool stopped() const;

    // The time at which the screen first showed what `shows` looks for (now
    // if it already does); throws std::runtime_error when it does not
    // within seconds.
    double waitUntil(const std::function<bool(const std::string&)>& shows, const std::string& what);
    double waitForText(const std::string& text);
    // Waits until the program's output since `from` (an offset in output())
    // holds `bytes`; where it begins, or throws.
    std::size_t waitForOutput(std::string_view bytes, std::size_t from, const std::string& what);
    // Takes in what arrives for `millis`.
    void settle(int millis);
    // Reads on until the program has ended; its status as waitpid gives it.
    int waitForExit();

    const std::string& output() const { return output_; }  // every byte it wrote
    const TestTerminal& screen() const { return screen_; }

private:
    // Feeds what arrives within `millis`; the arrival time, or 0.
    double readFor(int millis);
    void answer();
    pid_t job() const;

    Answers answers_;
    TestTerminal screen_;
    std::string output_;
    std::size_t answered_ = 0;  // where in output_ the look for queries goes on
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    double started_ = 0;
};
