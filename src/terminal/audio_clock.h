// The audio thread's time: the clock it reads and the naps it takes between
// chunks. The real one is the monotonic clock with real sleeps; tests pass
// one whose time moves only while the thread naps, so that what the thread
// writes does not depend on how busy the machine is.
#pragma once

class AudioClock {
public:
    virtual ~AudioClock() = default;
    virtual double now() = 0;
    virtual void nap(double seconds) = 0;
};

class MonotonicAudioClock : public AudioClock {
public:
    double now() override;
    void nap(double seconds) override;
};
