// Monotonic seconds for the tick loop, the key deadlines and the blink.
#include "monotonic_clock.h"

#include <time.h>

double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
