// The sound device: without one, tones ring the bell and nothing is printed
// or waited for; with one (ALSA's file device), tones reach it in order.
#include "alsa_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "monotonic_clock.h"

TEST(AlsaSound, WithoutADeviceTonesRingTheBellQuietlyAndAtOnce) {
    int bells = 0;
    testing::internal::CaptureStderr();
    double started = monotonicSeconds();
    {
        AlsaSound sound([&] { ++bells; }, "no_such_sound_device");
        EXPECT_FALSE(sound.hasDevice());
        sound.tone(500, 0.055);
        sound.tone(0, 0.1);  // a rest rings nothing
        sound.playBackground({{440, 0.5, 0.1}});
        sound.stopBackground();
        sound.tone(800, 0.055);
    }
    double took = monotonicSeconds() - started;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bells, 2);
    EXPECT_LT(took, 0.2);
}

namespace {

// Per process: several builds' tests may run at once on one machine.
std::string soundFile(const char* name) {
    return testing::TempDir() + name + "." + std::to_string(::getpid()) + ".raw";
}

// The samples the file device wrote; the file goes.
std::vector<int16_t> samplesIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

}  // namespace

// ALSA's file device records only what the stream plays: a stream that ran
// on while nothing sounds would fill it with the whole wait's silence.
TEST(AlsaSound, TheStreamStopsWhenQuietAndStartsAtOnceForTheNextTone) {
    std::string path = soundFile("ksm_idle_sound");
    std::remove(path.c_str());
    const double gap = 1.0;
    {
        AlsaSound sound([] {}, "file:FILE=" + path + ",FORMAT=raw");
        if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's file device is not available";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // quiet from the start
        sound.tone(1000, 0.05);
        std::this_thread::sleep_for(std::chrono::duration<double>(gap));
        sound.tone(2000, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::vector<int16_t> s = samplesIn(path);
    const long rate = AlsaSound::kSampleRate, twentieth = rate / 20;
    auto first = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, s.end());
    long start = first - s.begin();
    EXPECT_LT(start, rate / 50) << "silence played before the first tone";
    auto second = std::find_if(s.begin() + start + twentieth, s.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(second, s.end());
    long between = (second - s.begin()) - (start + twentieth);
    // The stream ran a quarter of a second into the quiet at most, not the
    // whole second, and the second tone did not wait behind it.
    EXPECT_LT(between, static_cast<long>(0.4 * rate)) << "the stream ran on through the quiet";
    long changes = 0;
    for (long i = (second - s.begin()) + 1; i < (second - s.begin()) + twentieth; ++i) changes += s[i] != s[i - 1];
    EXPECT_NEAR(changes, 2 * 100, 3);  // 2000 Hz for 0.05 s, whole
}

TEST(AlsaSound, TonesReachTheDeviceOneAfterAnother) {
    std::string path = soundFile("ksm_sound");
    std::remove(path.c_str());
    int bells = 0;
    {
        AlsaSound sound([&] { ++bells; }, "file:FILE=" + path + ",FORMAT=raw");
        if (!sound.hasDevice()) GTEST_SKIP() << "ALSA's file device is not available";
        sound.tone(1000, 0.1);
        sound.tone(2000, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(bells, 0);
    std::vector<int16_t> s = samplesIn(path);
    auto first = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, s.end());
    long start = first - s.begin();
    const long rate = AlsaSound::kSampleRate, tenth = rate / 10, twentieth = rate / 20;
    ASSERT_GE(static_cast<long>(s.size()), start + tenth + twentieth);
    auto changes = [&](long from, long to) {
        int n = 0;
        for (long i = from + 1; i < to; ++i) n += s[i] != s[i - 1];
        return n;
    };
    EXPECT_NEAR(changes(start, start + tenth), 2 * 100, 3);                      // 1000 Hz for 0.1 s
    EXPECT_NEAR(changes(start + tenth, start + tenth + twentieth), 2 * 100, 3);  // 2000 Hz for 0.05 s
    EXPECT_TRUE(std::all_of(s.begin() + start + tenth + twentieth, s.end(), [](int16_t v) { return v == 0; }));
}
