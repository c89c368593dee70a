// What one run of a command costs: its wall-clock time and the most memory
// it held at once (peak resident set), as the kernel counts them for it.
#pragma once

#include <string>
#include <vector>

struct CommandCost {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = 0;  // its exit status, or 128 + the signal that ended it
};

// Runs the command (no shell) with its output left where it goes; throws
// when it cannot be started.
CommandCost measureCommand(const std::vector<std::string>& command);
