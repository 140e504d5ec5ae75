/*
 * Plays sounds by name and judges the outcome from the trace, the log and the mixed samples, so no
 * sound card is needed. Most tests never open a device and look at what was traced, what was
 * warned about and whether a clip is available. The recording test opens SDL's dummy output and
 * pulls samples from the mixer itself. A separate test holds the header check to the same answers
 * as full decoding.
 */
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

#include "engine/audio/Audio.h"
#include "engine/audio/OggFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::Audio;

namespace {

class AudioTest : public ::testing::Test
{
protected:
    // Lists the names in the order in which the sounds were traced, so a test can compare the
    // whole sequence and notice an extra sound as well as a missing one.
    std::vector<std::string> SoundNames() const
    {
        std::vector<std::string> names;
        for (const auto& line : context.TraceOf("sound"))
            names.push_back(line["name"]);
        return names;
    }

    // Matches the name together with both quotes, so 'coin' does not also count lines about a
    // longer name that starts with it.
    long WarningsAbout(const std::string& name) const
    {
        return std::count_if(context.LogLines().begin(), context.LogLines().end(), [&](const std::string& line) {
            return line.find("Sound '" + name + "'") != std::string::npos;
        });
    }

    testing_support::SceneTestContext context;
};

TEST_F(AudioTest, EveryEffectIsTracedByNameAndItsShippedFileDecodes)
{
    Audio::Play("coin");
    Audio::Play("win", 0.5f);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"coin", "win"}));
    ASSERT_TRUE(Audio::Clip("coin"));
    // The clip has already been converted to the mixer's rate, whatever rate the file was stored
    // at.
    EXPECT_EQ(Audio::Clip("coin")->sampleRate, Audio::SAMPLE_RATE);
    EXPECT_GT(Audio::Clip("coin")->samples.size(), 0u);
    EXPECT_EQ(WarningsAbout("coin"), 0);
}

TEST_F(AudioTest, AMissingOrBadlyNamedFileIsLoggedOnceAndPlaysSilence)
{
    // One name has no file, the other climbs out of the sounds folder. Each is played twice and
    // then looked up, and the three uses together may log a single warning.
    for (const std::string name : {"no-such-sound", "../scenes/Game"}) {
        Audio::Play(name);
        Audio::Play(name);
        EXPECT_FALSE(Audio::Clip(name)) << name;
    }
    EXPECT_EQ(WarningsAbout("no-such-sound"), 1);
    EXPECT_EQ(WarningsAbout("../scenes/Game"), 1);
    // 0 is the id for a loop that did not start.
    EXPECT_EQ(Audio::PlayLoop("no-such-sound"), 0u);
}

// Without a mixer a sound is only checked, not decoded: the check takes and refuses what decoding does.
TEST(OggCheckTest, AcceptsWhatDecodeAcceptsFromTheHeadersAlone)
{
    std::ifstream stream(std::filesystem::path(TOBBLE_TEST_ASSETS) / "sounds" / "coin.ogg", std::ios::binary);
    // The extra parentheses around the first argument matter: without them C++ would read this
    // line as the declaration of a function.
    const std::vector<uint8_t> coin((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The case cut to 40 bytes needs a file longer than that, and an empty read would make the
    // comparison below meaningless.
    ASSERT_GT(coin.size(), 200u);
    const std::vector<uint8_t> cases[] = {
        coin,
        std::vector<uint8_t>(coin.begin(), coin.begin() + 40), // cut inside the headers
        std::vector<uint8_t>(500, 0x4f),
        {},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        std::string checkError;
        std::string decodeError;
        // Both the verdict and the error text have to agree, so a caller gets the same message
        // whichever of the two refused the file.
        const bool checked = engine::OggFile::Check(bytes, &checkError);
        EXPECT_EQ(checked, engine::OggFile::Decode(bytes, Audio::SAMPLE_RATE, &decodeError).has_value());
        EXPECT_EQ(checkError, decodeError);
    }
}

TEST_F(AudioTest, MutedNothingStartsButALoopWaitsSilently)
{
    Audio::SetMuted(true);
    Audio::Play("coin");
    // A one-shot sound is dropped while muted, but a loop gets a real id and counts as playing, so
    // its owner can stop it as usual.
    const Audio::SoundId loop = Audio::PlayLoop("run");
    EXPECT_TRUE(SoundNames().empty());
    EXPECT_TRUE(Audio::IsPlaying(loop));
    Audio::Stop(loop);
    EXPECT_FALSE(Audio::IsPlaying(loop));
    Audio::SetMuted(false);
    Audio::Play("coin");
    // A single entry shows that the coin played while muted was not saved up for later.
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"coin"}));
}

// F9 in a played window: the device's sound is mixed a video frame at a time for the recording, and given back
// to the device when the recording stops.
TEST_F(AudioTest, ARecordingFromAPlayedWindowMixesWhatTheDevicePlays)
{
    // SDL reads this variable when audio is opened, so it has to be set before OpenDevice. It is
    // removed at the end so that it does not reach later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::OpenDevice()) << "SDL's dummy output stands in for a sound card";
    ASSERT_TRUE(Audio::StartCapture());
    EXPECT_TRUE(Audio::IsCapturing());
    // Holds the samples for one video frame at 60 frames a second. A rate of 48,000 with two
    // channels would make it 800 * 2 = 1600 floats. Starting at 1.0 shows that MixCaptured
    // overwrites the buffer: silence has to come back as zeros.
    std::vector<float> frame(Audio::SAMPLE_RATE / 60 * Audio::CHANNELS, 1.0f);
    Audio::MixCaptured(frame);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](float sample) { return sample == 0.0f; }))
        << "nothing plays yet";
    Audio::Play("coin");
    Audio::MixCaptured(frame);
    EXPECT_GT(*std::max_element(frame.begin(), frame.end()), 0.01f) << "the coin is in the recording's samples";
    Audio::StopCapture();
    EXPECT_FALSE(Audio::IsCapturing());
    EXPECT_TRUE(Audio::HasDevice()) << "the device plays on after the recording";
    Audio::CloseDevice();
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
