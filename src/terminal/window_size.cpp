// The window's size from the terminal, asked again after every SIGWINCH.
#include "window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "terminfo.h"

namespace {

// Rows and columns are settled separately, each by the first source that gives a positive number,
// so the two can come from different places.
constexpr WindowSize kFallback{24, 80};

int fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Text that is no number, or a negative one, counts as unset.
    return value == nullptr ? 0 : std::max(std::atoi(value), 0);
}

int firstOf(int reported, const char* variable, const char* capability, int fallback) {
    if (reported > 0) return reported;
    if (int n = fromEnvironment(variable); n > 0) return n;
    if (int n = terminfoNumber(capability); n > 0) return n;
    return fallback;
}

}  // namespace

WindowSize currentWindowSize() {
    winsize size{};
    // A failed query leaves zeros, which firstOf passes over.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
    return {firstOf(size.ws_row, "LINES", "lines", kFallback.rows),
            firstOf(size.ws_col, "COLUMNS", "cols", kFallback.columns)};
}
