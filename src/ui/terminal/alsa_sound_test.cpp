// The sound device: without one, tones ring the bell and nothing is printed
// or waited for; with one (ALSA's file device), tones reach it in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "alsa_sound.h"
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

TEST(AlsaSound, TonesReachTheDeviceOneAfterAnother) {
    std::string path = testing::TempDir() + "ksm_sound.raw";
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
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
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
    EXPECT_NEAR(changes(start, start + tenth), 2 * 100, 3);                     // 1000 Hz for 0.1 s
    EXPECT_NEAR(changes(start + tenth, start + tenth + twentieth), 2 * 100, 3);  // 2000 Hz for 0.05 s
    EXPECT_TRUE(std::all_of(s.begin() + start + tenth + twentieth, s.end(), [](int16_t v) { return v == 0; }));
}
