// The program on a pseudo-terminal: started, walked to the main menu and
// through Compute Scores and back, each screen waited for by its text; on a
// terminal that answers its device attributes alone, one that answers
// nothing (vim timed beside it on both), and one that speaks the
// progressive keyboard protocol.
#include "pty_timings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "menu_texts.h"
#include "monotonic_clock.h"
#include "program_pty.h"

namespace {

bool has(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

// The image's last line: the blinking "Please Wait..." may be in its dark half.
bool title(const std::string& s) { return has(s, "The Orvane Program Software Team"); }
bool menu(const std::string& s) {
    return has(s, "MAIN MENU") && has(s, menu_text::quitProgram) && has(s, "BRANDELL") && !has(s, "When Done");
}

double startToTitle(const std::string& program, ProgramPty::Answers answers) {
    ProgramPty pty(program, answers);
    return pty.waitUntil(title, "the title screen") - pty.started();
}

// vim on the PATH, or empty.
std::string findVim() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / "vim";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    return {};
}

// vim without a vimrc, as `vim -u NONE` starts, to its first screen.
double vimStart(const std::string& vim, ProgramPty::Answers answers = ProgramPty::Answers::DeviceAttributes) {
    ProgramPty pty(vim, answers, 25, 80, {"-u", "NONE"});
    return pty.waitForText("VIM - Vi IMproved") - pty.started();
}

// To the main menu, then `rounds` times into Compute Scores with Enter and
// back with Esc as the terminal sends it; each Esc's time to the redrawn
// menu, and each Enter's to Compute Scores when asked for.
std::vector<double> escapesToMenu(ProgramPty& pty, std::string_view esc, int rounds,
                                  std::vector<double>* enters = nullptr) {
    pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
    pty.type(" ");
    pty.waitUntil(menu, "the main menu");
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        pty.settle(200);
        double entered = monotonicSeconds();
        pty.type("\r");
        double drawn = pty.waitForText("<ESC> When Done");
        if (enters != nullptr) enters->push_back(drawn - entered);
        pty.settle(200);
        double pressed = monotonicSeconds();
        pty.type(esc);
        times.push_back(pty.waitUntil(menu, "the main menu again") - pressed);
    }
    return times;
}

}  // namespace

ProgramTimings measureTimings(const std::string& program, int rounds) {
    // A copy: the settings written at the end must not touch the build's file.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ksm-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path copy = dir / "ksm";
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    ProgramTimings timings;
    // The program's starts and vim's take turns, so that both meet the same load.
    const std::string vim = findVim();
    for (int i = 0; i < rounds; ++i) {
        timings.startToTitle.push_back(startToTitle(copy.string(), ProgramPty::Answers::DeviceAttributes));
        if (!vim.empty()) timings.vimToScreen.push_back(vimStart(vim));
    }
    for (int i = 0; i < rounds; ++i) {
        timings.startToTitleSilent.push_back(startToTitle(copy.string(), ProgramPty::Answers::Nothing));
        if (!vim.empty()) timings.vimToScreenSilent.push_back(vimStart(vim, ProgramPty::Answers::Nothing));
    }
    {
        ProgramPty pty(copy.string());
        timings.startToReady = pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM") - pty.started();
        timings.escToMenu = escapesToMenu(pty, "\033", rounds, &timings.enterToScores);
    }
    {
        ProgramPty pty(copy.string(), ProgramPty::Answers::ProgressiveKeys);
        timings.escToMenuProgressive = escapesToMenu(pty, "\033[27u", rounds);
    }
    std::filesystem::remove_all(dir);
    return timings;
}
