/*
 * Checks the mixer's arithmetic and its handling of voices with tiny clips whose samples can be
 * added by hand. Each Mix call moves the voices on by the length of the buffer, so successive
 * MixFrames calls continue where the last one stopped. That lets the tests see when a one-shot
 * ends, where a loop wraps and whether silence still uses up samples.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::AudioClip;
using engine::AudioMixer;

namespace {

std::shared_ptr<const AudioClip> ClipOf(std::vector<float> samples)
{
    return std::make_shared<const AudioClip>(AudioClip{100, std::move(samples)});
}

std::vector<float> MixFrames(AudioMixer& mixer, size_t count)
{
    // No mix can produce 99, as output is clipped to the range -1 to 1, so a sample that Mix
    // leaves unwritten stands out.
    std::vector<float> out(count, 99.0f);
    mixer.Mix(out);
    return out;
}

struct MixCase
{
    const char* name;
    std::vector<float> first;
    float firstGain;
    std::vector<float> second;
    float secondGain;
    std::vector<float> expected;
};

class MixerSumTest : public ::testing::TestWithParam<MixCase>
{
};

TEST_P(MixerSumTest, VoicesAreSummedWithTheirGainsAndClipped)
{
    const MixCase& c = GetParam();
    AudioMixer mixer(100);
    mixer.Play(ClipOf(c.first), c.firstGain, false);
    mixer.Play(ClipOf(c.second), c.secondGain, false);
    // The expected list sets the buffer length, so a case can ask for more samples than either
    // voice holds.
    const std::vector<float> out = MixFrames(mixer, c.expected.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.name << " sample " << i;
}

// In "gains" the first sample is 0.5 * 0.5 + 1.0 * 0.25 = 0.5. In "clip" 0.8 + 0.7 = 1.5 is cut to
// 1, while 0.6 + 0.3 = 0.9 passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSumTest,
    ::testing::Values(
        // The shorter voice ends and the buffer's tail is silence, not last buffer's data.
        MixCase{"sum", {0.25f, -0.5f, 0.1f}, 1.0f, {0.25f, 0.25f}, 1.0f, {0.5f, -0.25f, 0.1f, 0.0f}},
        MixCase{"gains", {0.5f, 0.5f}, 0.5f, {1.0f, -1.0f}, 0.25f, {0.5f, 0.0f}},
        MixCase{"clip", {0.8f, -0.8f, 0.6f}, 1.0f, {0.7f, -0.7f, 0.3f}, 1.0f, {1.0f, -1.0f, 0.9f}}),
    [](const auto& info) { return info.param.name; });

TEST(AudioMixerTest, SixteenBitOutputClipsAtFullScale)
{
    AudioMixer mixer(100);
    mixer.Play(ClipOf({0.9f, -0.9f, 0.5f}), 1.0f, false);
    mixer.Play(ClipOf({0.9f, -0.9f, 0.0f}), 1.0f, false);
    std::vector<int16_t> out(3);
    mixer.Mix(out);
    // Full scale is 32767 on both sides, so -1.8 clips to -32767 and not -32768; 0.5 * 32767 =
    // 16383.5 is rounded to 16384.
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32767, 16384}));
}

TEST(AudioMixerTest, FinishedOneShotsAreDroppedAndLoopsWrapUntilStopped)
{
    AudioMixer mixer(100);
    const AudioMixer::VoiceId once = mixer.Play(ClipOf({0.1f, 0.2f}), 1.0f, false);
    const AudioMixer::VoiceId loop = mixer.Play(ClipOf({0.5f, 0.0f, -0.5f}), 1.0f, true);
    // Four frames outlast both clips: 0.1 + 0.5, then 0.2 + 0, then the loop alone at -0.5, then
    // its first sample again.
    const std::vector<float> first = MixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(first[0], 0.6f);
    EXPECT_FLOAT_EQ(first[1], 0.2f);
    EXPECT_FLOAT_EQ(first[2], -0.5f);
    EXPECT_FLOAT_EQ(first[3], 0.5f);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(loop);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

TEST(AudioMixerTest, ZeroMasterGainSilencesWhileTheLoopKeepsItsPlace)
{
    AudioMixer mixer(100);
    mixer.Play(ClipOf({0.1f, 0.2f, 0.3f}), 1.0f, true);
    mixer.SetMasterGain(0.0f);
    // The two silent frames still advance the loop, so the next sample is its third, 0.3.
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
    mixer.SetMasterGain(1.0f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.3f);
}

TEST(AudioMixerTest, AFullMixerDropsItsOldestOneShotButNeverALoop)
{
    AudioMixer mixer(100);
    const AudioMixer::VoiceId loop = mixer.Play(ClipOf({0.1f}), 1.0f, true);
    const AudioMixer::VoiceId oldest = mixer.Play(ClipOf({0.1f}), 1.0f, false);
    // Starts at 2 because the loop and the oldest one-shot already take two places; afterwards the
    // mixer is exactly full.
    for (size_t i = 2; i < AudioMixer::MAX_VOICES; ++i)
        mixer.Play(ClipOf({0.1f}), 1.0f, false);
    const AudioMixer::VoiceId newest = mixer.Play(ClipOf({0.1f}), 1.0f, false);
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::MAX_VOICES);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(oldest));
    EXPECT_TRUE(mixer.IsPlaying(newest));
    // An empty clip gets no voice, which the id 0 reports.
    EXPECT_EQ(mixer.Play(ClipOf({}), 1.0f, false), 0u);
}

} // namespace
