// How soon a tone reaches the sound device: from the call to its first
// samples handed to ALSA (whose start threshold is one frame, so they play
// at once), for a tone on a freshly opened device and for one after the
// stream stopped in the quiet.
#pragma once

#include <vector>

struct ToneTimings {
    std::vector<double> first;  // seconds, a tone on a device just opened
    std::vector<double> again;  // seconds, a tone after the stream stopped
};

// `rounds` of each, on ALSA's null device.
ToneTimings timeToneStarts(int rounds);
