// The sound device: without one, tones ring the bell and nothing is printed
// or waited for; with one (ALSA's file device), tones reach it in order and
// the stream stops while nothing plays. The audio thread keeps time by a
// clock that moves only while it naps, so what it writes is the same however
// busy the machine is.
#include "alsa_sound.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>

#include "file_size_limit.h"
#include "monotonic_clock.h"

// Half a minute of sounds would take half a minute if any of them waited.
TEST(AlsaSound, WithoutADeviceTonesRingTheBellQuietlyAndAtOnce) {
    int bells = 0;
    testing::internal::CaptureStderr();
    double started = monotonicSeconds();
    {
        AlsaSound sound([&] { ++bells; }, "no_such_sound_device");
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_TRUE(sound.idle());
        sound.tone(500, 10);
        sound.tone(0, 10);  // a rest rings nothing
        sound.playBackground({{440, 5, 0.1}, {880, 5, 0.1}});
        sound.stopBackground();
        sound.tone(800, 10);
    }
    double took = monotonicSeconds() - started;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bells, 2);
    EXPECT_LT(took, 5.0);
}

namespace {

// Per process: several builds' tests may run at once on one machine. None
// is left from before.
std::string soundFile(const char* name) {
    std::string path = testing::TempDir() + name + "." + std::to_string(::getpid()) + ".raw";
    std::remove(path.c_str());
    return path;
}

// ALSA's file device, writing the raw samples to `path`.
std::string fileDevice(const std::string& path) { return "file:FILE=" + path + ",FORMAT=raw"; }

// The samples the file device wrote; the file goes.
std::vector<int16_t> samplesIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

// Time that passes only while the audio thread naps, or when the test says;
// a nap that reaches the hold waits there until the test lets time go on.
class SteppedClock : public AudioClock {
public:
    double now() override {
        std::lock_guard lock(mutex_);
        return seconds_;
    }
    void nap(double seconds) override {
        std::unique_lock lock(mutex_);
        seconds_ += seconds;
        changed_.notify_all();
        changed_.wait(lock, [this] { return seconds_ < holdAt_; });
    }
    void advance(double seconds) {
        std::lock_guard lock(mutex_);
        seconds_ += seconds;
    }
    void holdAt(double seconds) {
        std::lock_guard lock(mutex_);
        holdAt_ = seconds;
    }
    // Whether the audio thread reached the hold within a few real seconds.
    bool held() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return seconds_ >= holdAt_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        holdAt_ = std::numeric_limits<double>::infinity();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    double seconds_ = 100;
    double holdAt_ = std::numeric_limits<double>::infinity();
};

// Waits, for a few real seconds at most, until the sound is idle.
bool becomesIdle(AlsaSound& sound) {
    double deadline = monotonicSeconds() + 10;
    while (!sound.idle()) {
        if (monotonicSeconds() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Where the first sample that sounds stands from `from` on; the end when
// none does.
long firstSound(const std::vector<int16_t>& s, long from = 0) {
    return std::find_if(s.begin() + from, s.end(), [](int16_t v) { return v != 0; }) - s.begin();
}

// Changes of level in [from, to): two a period of a square wave.
long levelChanges(const std::vector<int16_t>& s, long from, long to) {
    long n = 0;
    for (long i = from + 1; i < to; ++i) n += s[i] != s[i - 1];
    return n;
}

}  // namespace

// ALSA's file device records only what the stream plays: a stream that ran
// on while nothing sounds would fill it with the whole wait's silence.
TEST(AlsaSound, TheStreamStopsWhenQuietAndStartsAtOnceForTheNextTone) {
    std::string path = soundFile("ksm_idle_sound");
    SteppedClock clock;
    const double gap = 1.0;
    double stoppedAfter = 0;
    {
        AlsaSound sound([] {}, fileDevice(path), &clock);
        if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's file device is not available";
        clock.advance(0.2);  // quiet from the start
        EXPECT_TRUE(sound.idle());
        double toneAt = clock.now();
        sound.tone(1000, 0.05);
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
        stoppedAfter = clock.now() - toneAt;
        clock.advance(gap);  // the stream stays stopped through the gap
        EXPECT_TRUE(sound.idle());
        sound.tone(2000, 0.05);
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
    }
    // The tone, then a quarter of a second's silence kept running, not the
    // whole second.
    EXPECT_GT(stoppedAfter, 0.05 + 0.2);
    EXPECT_LT(stoppedAfter, 0.05 + 0.35);
    std::vector<int16_t> s = samplesIn(path);
    const long rate = AlsaSound::kSampleRate, twentieth = rate / 20;
    const long start = firstSound(s), end = static_cast<long>(s.size());
    ASSERT_LT(start, end);
    EXPECT_EQ(start, 0) << "silence played before the first tone";
    EXPECT_NEAR(levelChanges(s, start, start + twentieth), 2 * 50, 3);  // 1000 Hz for 0.05 s
    const long at = firstSound(s, start + twentieth), between = at - (start + twentieth);
    ASSERT_LT(at, end);
    // The second tone came right after the silence the stream ran on for,
    // not behind the gap's.
    EXPECT_LT(between, static_cast<long>(0.4 * rate)) << "the stream ran on through the quiet";
    ASSERT_GE(end, at + twentieth);
    EXPECT_NEAR(levelChanges(s, at, at + twentieth), 2 * 100, 3);  // 2000 Hz for 0.05 s, whole
}

TEST(AlsaSound, TonesReachTheDeviceOneAfterAnother) {
    std::string path = soundFile("ksm_sound");
    SteppedClock clock;
    int bells = 0;
    {
        AlsaSound sound([&] { ++bells; }, fileDevice(path), &clock);
        if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's file device is not available";
        sound.tone(1000, 0.1);
        sound.tone(2000, 0.05);
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
    }
    EXPECT_EQ(bells, 0);
    std::vector<int16_t> s = samplesIn(path);
    const long start = firstSound(s), end = static_cast<long>(s.size());
    ASSERT_LT(start, end);
    const long rate = AlsaSound::kSampleRate, tenth = rate / 10, twentieth = rate / 20;
    ASSERT_GE(end, start + tenth + twentieth);
    EXPECT_NEAR(levelChanges(s, start, start + tenth), 2 * 100, 3);                      // 1000 Hz for 0.1 s
    EXPECT_NEAR(levelChanges(s, start + tenth, start + tenth + twentieth), 2 * 100, 3);  // 2000 Hz for 0.05 s
    EXPECT_TRUE(std::all_of(s.begin() + start + tenth + twentieth, s.end(), [](int16_t v) { return v == 0; }));
}

// The tune goes to the device on the audio thread while the caller goes on:
// its notes and gaps whole, and a tune stopped while it plays goes quiet
// when told rather than after its ten seconds.
TEST(AlsaSound, ATuneReachesTheDeviceWholeAndStopsWhenTold) {
    std::string path = soundFile("ksm_tune");
    SteppedClock clock;
    const double playFor = 0.2;
    double stoppedAfter = 0;
    {
        AlsaSound sound([] {}, fileDevice(path), &clock);
        if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's file device is not available";
        sound.playBackground({{1000, 0.05, 0.05}, {2000, 0.05, 0}});
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
        double stopAt = clock.now() + playFor;
        clock.holdAt(stopAt);
        sound.playBackground({{500, 10, 0}});
        ASSERT_TRUE(clock.held()) << "the tune never played";
        sound.stopBackground();
        clock.release();
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
        stoppedAfter = clock.now() - stopAt;
    }
    // The quarter second's silence the stream runs on for, and no more.
    EXPECT_GT(stoppedAfter, 0.2);
    EXPECT_LT(stoppedAfter, 0.35);
    std::vector<int16_t> s = samplesIn(path);
    const long rate = AlsaSound::kSampleRate, twentieth = rate / 20;
    const long start = firstSound(s), end = static_cast<long>(s.size());
    ASSERT_LT(start, end);
    ASSERT_GE(end, start + 3 * twentieth);
    EXPECT_NEAR(levelChanges(s, start, start + twentieth), 2 * 50, 3);  // 1000 Hz for 0.05 s
    EXPECT_TRUE(std::all_of(s.begin() + start + twentieth, s.begin() + start + 2 * twentieth,
                            [](int16_t v) { return v == 0; }));                              // the gap
    EXPECT_NEAR(levelChanges(s, start + 2 * twentieth, start + 3 * twentieth), 2 * 100, 3);  // 2000 Hz for 0.05 s
    // The long note, from its first sample to its last: what played before
    // the stop and the few samples the device was ahead by.
    const long from = firstSound(s, start + 3 * twentieth);
    ASSERT_LT(from, end);
    const long to = std::find_if(s.rbegin(), s.rend(), [](int16_t v) { return v != 0; }).base() - s.begin();
    const long sounded = to - from;
    EXPECT_GE(sounded, static_cast<long>(playFor * rate));
    EXPECT_LT(sounded, static_cast<long>((playFor + 0.05) * rate));
    EXPECT_NEAR(levelChanges(s, from, to), 2 * 500 * sounded / rate, 3);
}

namespace {

bool deviceGoes(AlsaSound& sound) {
    double deadline = monotonicSeconds() + 10;
    while (sound.hasDevice()) {
        if (monotonicSeconds() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

// The device takes a tone, then fails for good in the middle of the next
// (its file can grow no further): the audio thread gives up without a word,
// and from then on tones ring the bell and the program waits for nothing.
TEST(AlsaSound, ADeviceThatFailsWhilePlayingHandsTheTonesToTheBell) {
    std::string path = soundFile("ksm_failing_sound");
    SteppedClock clock;
    int bells = 0;
    const long limit = AlsaSound::kSampleRate;  // half a second of 16-bit samples
    testing::internal::CaptureStderr();
    {
        const FileSizeLimit small(limit);  // writes past it fail for good
        AlsaSound sound([&] { ++bells; }, fileDevice(path), &clock);
        if (!sound.hasDevice()) {
            testing::internal::GetCapturedStderr();
            GTEST_SKIP() << "ALSA's file device is not available";
        }
        sound.tone(1000, 0.1);
        ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
        EXPECT_EQ(bells, 0);
        sound.tone(1000, 2);  // four times what the file may hold
        ASSERT_TRUE(deviceGoes(sound)) << "the failed device was kept";
        EXPECT_TRUE(sound.idle());
        sound.tone(2000, 0.1);
        sound.tone(0, 0.1);
        sound.playBackground({{440, 5, 0.1}});  // a tune without a device is silent
        EXPECT_EQ(bells, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<int16_t> s = samplesIn(path);
    const long start = firstSound(s);
    ASSERT_LT(start, static_cast<long>(s.size()));
    EXPECT_NEAR(levelChanges(s, start, start + AlsaSound::kSampleRate / 10), 2 * 100, 3);  // the first tone whole
    EXPECT_LE(static_cast<long>(s.size()) * 2, limit);
}

// On the real clock (ALSA's null device takes the samples): the tone is
// handed over whole, and the stream stops a quarter of a second after it,
// in real time.
TEST(AlsaSound, OnTheRealClockATonePlaysAndTheStreamStopsAfterIt) {
    AlsaSound sound([] {}, "null");
    if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's null device is not available";
    double started = monotonicSeconds();
    sound.tone(1000, 0.05);
    ASSERT_TRUE(becomesIdle(sound)) << "the stream never stopped";
    double took = monotonicSeconds() - started;
    EXPECT_GE(sound.framesWritten(), AlsaSound::kSampleRate / 20);
    EXPECT_GT(took, 0.05 + 0.2);
    EXPECT_LT(took, 5.0);
}
