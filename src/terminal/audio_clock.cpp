// The audio thread's real time.
#include "audio_clock.h"

#include <chrono>
#include <thread>

#include "monotonic_clock.h"

// Reads time in seconds from the monotonic clock and naps by blocking the calling thread.
double MonotonicAudioClock::now() { return monotonicSeconds(); }

void MonotonicAudioClock::nap(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
