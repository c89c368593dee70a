// Tone starts timed by watching the frames the sound thread hands over.
#include "tone_timing.h"

#include <stdexcept>
#include <thread>

#include "alsa_sound.h"
#include "monotonic_clock.h"

namespace {

// Seconds from now until the sound has handed over more than `frames`.
double untilWritten(const AlsaSound& sound, long frames) {
    double from = monotonicSeconds();
    while (sound.framesWritten() <= frames) {
        if (monotonicSeconds() - from > 5) throw std::runtime_error("the tone never reached the device");
    }
    return monotonicSeconds() - from;
}

void waitIdle(AlsaSound& sound) {
    double from = monotonicSeconds();
    while (!sound.idle()) {
        if (monotonicSeconds() - from > 5) throw std::runtime_error("the sound never went idle");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ToneTimings timeToneStarts(int rounds) {
    ToneTimings t;
    for (int i = 0; i < rounds; ++i) {
        AlsaSound sound([] {}, "null");
        if (!sound.hasDevice()) throw std::runtime_error("ALSA's null device is not available");
        sound.tone(1000, 0.05);
        t.first.push_back(untilWritten(sound, 0));
        waitIdle(sound);
        long frames = sound.framesWritten();
        sound.tone(1000, 0.05);
        t.again.push_back(untilWritten(sound, frames));
        waitIdle(sound);
    }
    return t;
}
