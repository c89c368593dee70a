// The terminal output of a benchmark run with the time each piece arrived:
// written by `ksm_bench record` from tmux's pipe-pane, read back to work out
// the bytes a second and the changed-cell bound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OutputChunk {
    double seconds;  // wall-clock time of arrival (CLOCK_REALTIME), as `date +%s.%N` gives it
    std::string bytes;
};

// Copies standard input into `path` as timed chunks until the input ends.
int recordOutput(const std::string& path);
std::vector<OutputChunk> readRecord(const std::string& path);
