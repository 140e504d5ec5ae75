/*
 * Builds small WAV files in memory and checks what the decoder makes of them: the exact samples
 * for good files, the stated reason for broken ones. Wav() writes the header from a Format and
 * always stores 16-bit samples, so a header can be made to disagree with its data. The broken
 * files are a table of named cases, each run as a test of its own.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using engine::WavFile;

namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 0x01020304 is written as 04 03 02
// 01.
void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PutU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Copies exactly four characters and leaves out the terminating zero. A shorter tag would be read
// past its end.
void PutTag(std::vector<uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

// The defaults describe a file that Decode can read: integer PCM (encoding 1), mono, 8 kHz,
// 16-bit. A broken case changes just the field it is about.
struct Format
{
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
};

// `samples` holds interleaved values, left then right for stereo. The result depends on `format`
// in the header alone, as the data is written as 16-bit whatever `bits` says.
std::vector<uint8_t> Wav(const Format& format, const std::vector<int16_t>& samples, bool withData = true)
{
    std::vector<uint8_t> bytes;
    PutTag(bytes, "RIFF");
    // The overall RIFF size is left at zero. The good files below decode all the same, so the
    // decoder does not depend on it.
    PutU32(bytes, 0);
    PutTag(bytes, "WAVE");
    // An unknown chunk of odd length comes first: it is skipped with its padding.
    PutTag(bytes, "LIST");
    PutU32(bytes, 3);
    // Three bytes of content and one of padding, because chunks start at even offsets. A reader
    // that skipped only three would look for "fmt " one byte too early.
    bytes.insert(bytes.end(), {1, 2, 3, 0});
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, format.encoding);
    PutU16(bytes, format.channels);
    PutU32(bytes, format.rate);
    // Bytes per second, then bytes per frame, both for two-byte samples: 8 kHz stereo gives 32,000
    // and 4.
    PutU32(bytes, format.rate * format.channels * 2);
    PutU16(bytes, static_cast<uint16_t>(format.channels * 2));
    PutU16(bytes, format.bits);
    if (!withData)
        return bytes;
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t sample : samples)
        PutU16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

TEST(WavFileTest, StereoKeepsItsSidesAndTheRateIsConverted)
{
    // Two stereo frames at 8 kHz, read at 16 kHz: each side is interpolated in between on its own.
    const std::vector<uint8_t> bytes = Wav({1, 2, 8000, 16}, {16384, 0, -16384, -16384});
    std::string error;
    const std::optional<engine::AudioClip> clip = WavFile::Decode(bytes, 16000, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 16000);
    // Doubling the rate turns two frames into four.
    ASSERT_EQ(clip->Frames(), 4u);
    // Samples are divided by 32768, so the input frames are (0.5, 0) and (-0.5, -0.5). The frame
    // halfway between them is (0, -0.25), the average of each side. These six values cover the
    // first three output frames; the fourth lies beyond the last input frame and is not compared.
    const float expected[] = {0.5f, 0.0f, 0.0f, -0.25f, -0.5f, -0.5f};
    for (size_t index = 0; index < std::size(expected); ++index)
        EXPECT_FLOAT_EQ(clip->samples[index], expected[index]) << index;
}

TEST(WavFileTest, MonoPlaysTheSameOnBothSides)
{
    const std::vector<uint8_t> bytes = Wav({1, 1, 8000, 16}, {16384, -8192});
    std::string error;
    const std::optional<engine::AudioClip> clip = WavFile::Decode(bytes, 8000, &error);
    ASSERT_TRUE(clip) << error;
    // The clip has two channels even for a mono file, so each value appears twice: 16384 / 32768 =
    // 0.5 and -8192 / 32768 = -0.25.
    EXPECT_EQ(clip->samples, (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f}));
}

// The bytes are made when the case runs: the ten-minute file would otherwise be built at every start of the test
// program, for each of its tests.
struct BrokenCase
{
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::vector<uint8_t> (*bytes)();
    // Has to occur somewhere in the decoder's message; the text around it may change freely.
    const char* reason;
};

class BrokenWavTest : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenWavTest, IsRefusedWithItsReason)
{
    std::string error;
    EXPECT_FALSE(WavFile::Decode(GetParam().bytes(), 48000, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Cuts off the last sample: the data chunk still announces 6 bytes but only 4 are left.
std::vector<uint8_t> Truncated()
{
    std::vector<uint8_t> bytes = Wav({}, {1, 2, 3});
    bytes.resize(bytes.size() - 2);
    return bytes;
}

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;
// The lambdas capture nothing, which is what lets them convert to plain function pointers.
// Samples(2) with round brackets means two zero samples; in braces it would be one sample of value
// 2. The last case has 4000 * 601 samples at 4000 Hz, which is 601 seconds and just over the
// limit.
const BrokenCase BROKEN_CASES[] = {
    {"empty", [] { return Bytes(); }, "not a RIFF WAVE"},
    {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v', 'e', '!', '!'}; }, "not a RIFF WAVE"},
    {"truncated", Truncated, "past the end"},
    {"noData", [] { return Wav(Format(), Samples(), false); }, "no data chunk"},
    {"float", [] { return Wav(Format(3, 1, 8000, 32), Samples(2)); }, "not integer PCM"},
    {"bits24", [] { return Wav(Format(1, 1, 8000, 24), Samples(2)); }, "24-bit"},
    {"channels6", [] { return Wav(Format(1, 6, 8000, 16), Samples(1)); }, "6 channels"},
    {"rateZero", [] { return Wav(Format(1, 1, 0, 16), Samples(1)); }, "0 Hz"},
    // Resampled to 48 kHz, one second at 1 Hz would be 48,000 samples.
    {"rateOne", [] { return Wav(Format(1, 1, 1, 16), Samples(2)); }, "1 Hz"},
    {"rateHuge", [] { return Wav(Format(1, 1, 400000, 16), Samples(1)); }, "400000 Hz"},
    {"tenMinutesAndMore", [] { return Wav(Format(1, 1, 4000, 16), Samples(4000 * 601)); }, "longer than 600 seconds"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenWavTest, ::testing::ValuesIn(BROKEN_CASES),
                         [](const auto& info) { return info.param.name; });

} // namespace
