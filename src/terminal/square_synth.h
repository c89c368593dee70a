// The tone generator's waveform: square waves for queued tones and for a
// background tune, rendered into 16-bit samples. Not thread-safe; the sound
// device's owner locks around it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "music.h"

class SquareSynth {
public:
    explicit SquareSynth(int sampleRate) : rate_(sampleRate) {}

    // Tones play one after another.
    void queueTone(int hertz, double seconds);
    // A tune replaces the one playing; tones sound over it while it goes on.
    void playTune(const std::vector<Note>& notes);
    void stopTune();
    bool idle() const { return tones_.empty() && tune_.empty(); }

    void render(int16_t* out, long frames);

    static constexpr int16_t kAmplitude = 6000;

private:
    struct Segment {
        int hertz;
        long frames;
    };
    long framesOf(double seconds) const;
    // The segment at the front of `queue` for one more frame, or silence.
    static int advance(std::deque<Segment>& queue);

    int rate_;
    std::deque<Segment> tones_;
    std::deque<Segment> tune_;
    long phase_ = 0;  // position in the current wave's period, in 1/rate of it
};
