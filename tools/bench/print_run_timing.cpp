// Each run on a program started afresh on a pseudo-terminal, walked there by
// its menus; lp's turn follows each of the program's, so that both meet the
// same load.
#include "print_run_timing.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "cups_requests.h"
#include "monotonic_clock.h"
#include "print_end_timing.h"
#include "program_pty.h"
#include "scheduler_line.h"

namespace {

constexpr char kDown[] = "\033[B";
constexpr char kEnter[] = "\r";

struct Run {
    const char* name;
    int copies;  // scoring sheets; 0: the booklet run
};
constexpr Run kRuns[] = {{"one_form", 1}, {"booklet", 0}, {"copies_999", 999}};

bool has(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

// From the title to the confirmation box of the run.
void toConfirmation(ProgramPty& pty, const Run& run) {
    pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    pty.type(" ");
    pty.waitForText("MAIN MENU");
    pty.type(std::string(kDown) + kDown + kDown + kEnter);
    pty.waitForText("PRINT MENU");
    pty.type(kDown);  // from "Main Menu" round to "Forms Menu"
    if (run.copies == 0) {
        pty.type(std::string(kDown) + kEnter);  // "ORV Program Booklet"
    } else {
        pty.type(kEnter);
        pty.waitForText("PRINT FORMS MENU");
        pty.type(std::string(kDown) + kEnter);  // "Student Scoring Sheet"
        pty.waitForText("HOW MANY?");
        pty.type(std::to_string(run.copies) + kEnter);
    }
    pty.waitForText("TO BEGIN PRINT");
}

// No print box on the screen.
bool noBox(const std::string& s) {
    return !has(s, "PLEASE WAIT") && !has(s, "TO BEGIN PRINT") && !has(s, "PRINTING BOOKLET");
}

// P, then the first screen without a print box that stays so: a chained
// run has a box for each of its routines.
double printRun(ProgramPty& pty) {
    pty.settle(100);
    const double pressed = monotonicSeconds();
    pty.type("p");
    pty.waitUntil([](const std::string& s) { return !noBox(s) && !has(s, "TO BEGIN PRINT"); }, "the status box");
    for (;;) {
        const double over = pty.waitUntil(noBox, "the run's end");
        pty.settle(200);
        bool stays = false;
        pty.waitUntil(
            [&](const std::string& s) {
                stays = noBox(s);
                return true;
            },
            "the screen");
        if (stays) return over - pressed;
    }
}

// The newest job the backend copied.
std::string newestJob(const std::string& folder) {
    int newest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("job-") && !name.ends_with(".tmp")) newest = std::max(newest, std::stoi(name.substr(4)));
    }
    if (newest == 0) throw std::runtime_error("no job reached the printer");
    return folder + "/job-" + std::to_string(newest);
}

}  // namespace

std::vector<PrintRunTimings> timePrintRuns(const std::string& program, const std::string& queue,
                                           const std::string& jobFolder, int rounds) {
    // A copy: the settings written at the end must not touch the build's file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ksm-bench-runs-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string copy = (dir / "ksm").string();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    const std::string uri = "ipp://localhost/printers/" + queue;
    SchedulerLine line;
    std::vector<PrintRunTimings> all;
    for (const Run& run : kRuns) {
        PrintRunTimings t{run.name, {}, {}};
        for (int r = 0; r < rounds; ++r) {
            {
                ProgramPty pty(copy);
                toConfirmation(pty, run);
                t.ksm.push_back(printRun(pty));
            }
            const std::string bytes = newestJob(jobFolder);
            const double start = monotonicSeconds();
            awaitCompleted(line, uri, lpRaw(queue, bytes));
            t.lpAndWait.push_back(monotonicSeconds() - start);
        }
        all.push_back(std::move(t));
    }
    std::filesystem::remove_all(dir);
    return all;
}
