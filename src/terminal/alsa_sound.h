// The tone generator on the sound device: square waves rendered on one audio
// thread through ALSA. The stream runs only while something plays: when all
// is quiet the device is stopped and the thread sleeps, and the next tone
// starts the stream afresh at once. Without a device (no sound card, a remote
// session) tones ring the terminal bell instead and tunes are silent;
// nothing fails, waits or prints.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "audio_clock.h"
#include "console.h"
#include "square_synth.h"

struct _snd_pcm;

class AlsaSound : public Sound {
public:
    // Plays on `device`, opened without blocking when it is first needed
    // (reading the library's configuration costs a start that plays nothing
    // a millisecond or more). `bell` rings the terminal bell; it is only
    // ever called from the caller's thread, inside `tone`. The audio thread
    // keeps time by `clock` (the monotonic clock when null), which must
    // outlive this.
    explicit AlsaSound(std::function<void()> bell, const std::string& device = "default", AudioClock* clock = nullptr);
    ~AlsaSound() override;

    // Opens the device if that has not been tried yet.
    bool hasDevice();
    // Nothing left to play and the stream stopped: the device is left alone.
    bool idle();
    // Frames handed to the device so far, for timing how soon a tone starts.
    long framesWritten() const { return framesWritten_; }
    void tone(int hertz, double seconds) override;
    void playBackground(const std::vector<Note>& notes) override;
    void stopBackground() override;
    // Stops the audio thread and closes the device; idempotent.
    void close();

    static constexpr int kSampleRate = 48000;

private:
    void openOnce();
    void run();
    // Called with the lock held, before the notes are queued.
    void wake();

    std::function<void()> bell_;
    std::string device_;
    bool opened_ = false;  // the device has been tried (the caller's thread alone)
    MonotonicAudioClock monotonic_;
    AudioClock* clock_;
    _snd_pcm* pcm_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    SquareSynth synth_{kSampleRate};
    bool fromSilence_ = false;  // the notes queued last came after silence
    bool streaming_ = false;    // the stream runs; written by the audio thread
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<long> framesWritten_{0};
};
