// The audio thread: while notes play, keeps the device a few tens of
// milliseconds ahead of the clock with rendered samples and recovers from
// underruns; a quarter of a second after the last note it stops the stream
// and sleeps until the next one. It gives up quietly (falling back to the
// bell) when the device fails for good.
#include "alsa_sound.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>

#include "terminal_signals.h"

namespace {

constexpr unsigned kDeviceLatencyMicros = 80000;  // the device's buffer
constexpr double kLeadSeconds = 0.03;             // how far the samples run ahead
constexpr long kChunkFrames = 240;                // 5 ms
constexpr double kNap = 0.004;
constexpr double kQuietBeforeStop = 0.25;  // silence kept running before the stream stops

// The library prints its errors on standard error, over the screen.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Standard error sent to /dev/null for as long as this lives: sound plugins
// may complain while a device is looked for.
class QuietStderr {
public:
    QuietStderr() {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        saved_ = dup(STDERR_FILENO);
        if (null >= 0 && saved_ >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_ = -1;
};

snd_pcm_t* openDevice(const std::string& name) {
    QuietStderr quiet;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    bool ok = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, AlsaSound::kSampleRate, 1,
                                 kDeviceLatencyMicros) == 0;
    // Start playing as soon as anything is written: the thread keeps less
    // than a whole buffer ahead.
    snd_pcm_sw_params_t* sw = nullptr;
    if (ok && snd_pcm_sw_params_malloc(&sw) == 0) {
        ok = snd_pcm_sw_params_current(pcm, sw) == 0 && snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) == 0 &&
             snd_pcm_sw_params(pcm, sw) == 0;
        snd_pcm_sw_params_free(sw);
    }
    if (!ok) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

}  // namespace

AlsaSound::AlsaSound(std::function<void()> bell, const std::string& device, AudioClock* clock)
    : bell_(std::move(bell)), device_(device), clock_(clock != nullptr ? clock : &monotonic_) {}

void AlsaSound::openOnce() {
    if (opened_) return;
    opened_ = true;
    snd_lib_error_set_handler(ignoreAlsaError);
    // The audio threads (ours and any the library starts) leave the
    // asynchronous signals to the main flow.
    terminal_signals::AsynchronousSignalsBlocked blocked;
    pcm_ = openDevice(device_);
    if (pcm_ != nullptr) thread_ = std::thread([this] { run(); });
}

bool AlsaSound::hasDevice() {
    openOnce();
    return pcm_ != nullptr && !failed_;
}

AlsaSound::~AlsaSound() { close(); }

void AlsaSound::close() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wakeUp_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (pcm_ != nullptr) {
        QuietStderr quiet;
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
}

void AlsaSound::tone(int hertz, double seconds) {
    if (!hasDevice()) {
        if (hertz > 0 && bell_) bell_();
        return;
    }
    std::lock_guard lock(mutex_);
    wake();
    synth_.queueTone(hertz, seconds);
}

void AlsaSound::playBackground(const std::vector<Note>& notes) {
    openOnce();
    std::lock_guard lock(mutex_);
    wake();
    synth_.playTune(notes);  // replaces a tune still playing: never two at once
}

void AlsaSound::wake() {
    if (synth_.idle()) fromSilence_ = true;
    wakeUp_.notify_one();
}

bool AlsaSound::idle() {
    if (!opened_ || !hasDevice()) return true;
    std::lock_guard lock(mutex_);
    return synth_.idle() && !streaming_;
}

void AlsaSound::stopBackground() {
    if (!opened_) return;
    std::lock_guard lock(mutex_);
    synth_.stopTune();
}

void AlsaSound::run() {
    pthread_setname_np(pthread_self(), "ksm sound");  // for top and the benchmark
    int16_t samples[kChunkFrames];
    bool running = false;  // the stream is started
    auto setRunning = [&](bool on) {
        running = on;
        std::lock_guard lock(mutex_);
        streaming_ = on;
    };
    double start = 0;  // when the first frame written began to play
    long written = 0;
    double quietSince = -1;  // when the notes ran out, while running
    auto resync = [&] {
        start = clock_->now();
        written = 0;
    };
    while (!stop_) {
        bool afresh = false, quiet = false;
        {
            std::unique_lock lock(mutex_);
            if (!running) wakeUp_.wait(lock, [this] { return stop_ || !synth_.idle(); });
            if (stop_) break;
            afresh = fromSilence_;
            fromSilence_ = false;
            quiet = synth_.idle();
        }
        double now = clock_->now();
        // Notes after a silence longer than the lead: the device holds
        // silence alone, so the stream starts afresh and the notes sound now
        // rather than behind it.
        if (!running || (afresh && quietSince >= 0 && now - quietSince > kLeadSeconds)) {
            snd_pcm_drop(pcm_);
            if (snd_pcm_prepare(pcm_) < 0) break;
            setRunning(true);
            quietSince = -1;
            resync();
        }
        if (!quiet) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = now;
        } else if (now - quietSince >= kQuietBeforeStop) {
            snd_pcm_drop(pcm_);
            setRunning(false);
            continue;
        }
        // Frames due: what the clock has played, plus the lead.
        long due = static_cast<long>((now - start + kLeadSeconds) * kSampleRate) - written;
        if (due > 2 * kLeadSeconds * kSampleRate) {  // fell behind (a stall): start afresh
            resync();
            continue;
        }
        snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
        if (room < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(room), 1) < 0) break;
            resync();
            continue;
        }
        long frames = std::min({due, static_cast<long>(room), kChunkFrames});
        if (frames <= 0) {
            clock_->nap(kNap);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            synth_.render(samples, frames);
        }
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples, static_cast<snd_pcm_uframes_t>(frames));
        if (n == -EAGAIN) continue;
        if (n < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
            resync();
            continue;
        }
        written += n;
        framesWritten_ += n;
    }
    setRunning(false);
    if (!stop_) failed_ = true;  // the device is gone: the bell takes over
}
