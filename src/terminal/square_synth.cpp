// Square waves from a phase accumulator; a foreground tone takes the one
// voice while it sounds, as on the PC's speaker.
#include "square_synth.h"

#include <algorithm>
#include <cmath>

long SquareSynth::framesOf(double seconds) const { return std::lround(std::max(seconds, 0.0) * rate_); }

void SquareSynth::queueTone(int hertz, double seconds) {
    long frames = framesOf(seconds);
    if (frames > 0) tones_.push_back({std::max(hertz, 0), frames});
}

void SquareSynth::playTune(const std::vector<Note>& notes) {
    tune_.clear();
    for (const Note& note : notes) {
        if (long frames = framesOf(note.soundSeconds); frames > 0) tune_.push_back({std::max(note.hertz, 0), frames});
        if (long frames = framesOf(note.silentSeconds); frames > 0) tune_.push_back({0, frames});
    }
}

void SquareSynth::stopTune() { tune_.clear(); }

int SquareSynth::advance(std::deque<Segment>& queue) {
    if (queue.empty()) return -1;
    int hertz = queue.front().hertz;
    if (--queue.front().frames == 0) queue.pop_front();
    return hertz;
}

void SquareSynth::render(int16_t* out, long frames) {
    for (long i = 0; i < frames; ++i) {
        int tone = advance(tones_);
        int tune = advance(tune_);
        int hertz = tone >= 0 ? tone : tune;
        if (hertz <= 0) {
            out[i] = 0;
            phase_ = 0;  // each note starts at the beginning of its wave
            continue;
        }
        out[i] = 2 * phase_ < rate_ ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        phase_ = (phase_ + hertz) % rate_;
    }
}
