/*
 * Decodes WAVE bytes into stereo float clips and holds the linear resampler. Load reads a file
 * whole and hands it to Decode, which walks the chunks to collect the format and a view of the
 * sample data, then checks both before converting. StereoSamples widens the data to float stereo
 * and ResampleStereo brings it to the target rate. Refusals go through Fail, which gives an empty
 * result and fills in the reason if the caller passed a string.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {
// The format chunk fields the decoder needs.
struct WavFormat
{
    uint16_t encoding = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

constexpr uint16_t PCM = 1;
// A rate outside what any real recording uses means a broken header; a low one would also multiply the samples
// when resampled.
constexpr uint32_t MIN_RATE = 4000;
constexpr uint32_t MAX_RATE = 192000;
// Effects are seconds long; ten minutes bounds the memory one file can take.
constexpr double MAX_SECONDS = 600.0;

// Little-endian; the caller must have checked that four bytes exist at `at`. Each byte is made
// unsigned 32-bit before its shift, since a promoted int of 0x80 or more shifted by 24 would reach
// the sign bit.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool Tag(std::span<const uint8_t> bytes, size_t at, const char* tag)
{
    return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::optional<AudioClip> Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// `index` counts single samples, not frames. 8-bit samples are unsigned around 128, so 0 gives -1,
// 128 gives 0 and 255 about 0.992; 16-bit ones are signed, so -32768 gives -1.
float SampleAt(std::span<const uint8_t> data, size_t index, uint16_t bits)
{
    if (bits == 8)
        return (static_cast<float>(data[index]) - 128.0f) / 128.0f;
    const auto value = static_cast<int16_t>(ReadU16(data, index * 2));
    return static_cast<float>(value) / 32768.0f;
}

// Interleaved stereo; a mono file plays the same on both sides.
std::vector<float> StereoSamples(std::span<const uint8_t> data, const WavFormat& format)
{
    // This would be 0 for 4-bit samples or no channels, so CheckFormat must have accepted the
    // format before the division below.
    const size_t frameBytes = static_cast<size_t>(format.channels) * (format.bitsPerSample / 8);
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo hold 2 frames.
    const size_t frames = data.size() / frameBytes;
    std::vector<float> stereo(frames * AudioClip::CHANNELS);
    for (size_t frame = 0; frame < frames; ++frame) {
        const size_t first = frame * format.channels;
        stereo[frame * 2] = SampleAt(data, first, format.bitsPerSample);
        stereo[frame * 2 + 1] = SampleAt(data, first + format.channels - 1, format.bitsPerSample);
    }
    return stereo;
}

} // namespace

// Linear interpolation between frames is plenty for the game's sounds.
std::vector<float> ResampleStereo(const std::vector<float>& source, int fromRate, int toRate)
{
    const size_t frames = source.size() / AudioClip::CHANNELS;
    if (fromRate == toRate || frames == 0)
        return source;
    // Source frames per output frame: 22050 to 44100 Hz gives 0.5, so 100 frames become 200.
    const double ratio = static_cast<double>(fromRate) / toRate;
    const auto count = static_cast<size_t>(std::floor(static_cast<double>(frames) / ratio));
    std::vector<float> result(count * AudioClip::CHANNELS);
    for (size_t index = 0; index < count; ++index) {
        const double position = static_cast<double>(index) * ratio;
        const auto left = static_cast<size_t>(position);
        // The end can fall past the last source pair: in that example index 199 sits at 99.5, and
        // the clamp repeats frame 99 instead of reading frame 100.
        const size_t right = std::min(left + 1, frames - 1);
        const auto fraction = static_cast<float>(position - static_cast<double>(left));
        for (size_t channel = 0; channel < AudioClip::CHANNELS; ++channel) {
            const float from = source[left * AudioClip::CHANNELS + channel];
            const float to = source[right * AudioClip::CHANNELS + channel];
            result[index * AudioClip::CHANNELS + channel] = from + (to - from) * fraction;
        }
    }
    return result;
}

namespace {
// Gives the reason for a refusal; an empty result means the format is accepted.
std::optional<std::string> CheckFormat(const WavFormat& format)
{
    if (format.encoding != PCM)
        return "not integer PCM (format " + std::to_string(format.encoding) + ")";
    if (format.channels < 1 || format.channels > 2)
        return std::to_string(format.channels) + " channels (mono or stereo only)";
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return std::to_string(format.bitsPerSample) + "-bit samples (8 or 16 only)";
    if (format.sampleRate < MIN_RATE || format.sampleRate > MAX_RATE)
        return "a sample rate of " + std::to_string(format.sampleRate) + " Hz (" + std::to_string(MIN_RATE) + " to " +
               std::to_string(MAX_RATE) + ")";
    return std::nullopt;
}
} // namespace

std::optional<AudioClip> WavFile::Decode(std::span<const uint8_t> bytes, int targetRate, std::string* error)
{
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return Fail(error, "not a RIFF WAVE file");
    std::optional<WavFormat> format;
    std::span<const uint8_t> data;
    bool hasData = false;
    // Other chunks are skipped, the format and data chunks may come in either order, and a
    // repeated one replaces the earlier.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. Comparing
        // with what remains also avoids the overflow that body + size could have where size_t is
        // 32 bits.
        if (size > bytes.size() - body)
            return Fail(error, "a chunk runs past the end of the file");
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16)
                return Fail(error, "the format chunk is too short");
            format = WavFormat{ReadU16(bytes, body), ReadU16(bytes, body + 2), ReadU32(bytes, body + 4),
                               ReadU16(bytes, body + 14)};
        } else if (Tag(bytes, at, "data")) {
            data = bytes.subspan(body, size);
            // Kept apart from the span, as an empty data chunk is accepted and gives a clip
            // without samples.
            hasData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    if (!format)
        return Fail(error, "no format chunk");
    if (!hasData)
        return Fail(error, "no data chunk");
    if (std::optional<std::string> refused = CheckFormat(*format))
        return Fail(error, "unsupported: " + *refused);
    const size_t frameBytes = static_cast<size_t>(format->channels) * (format->bitsPerSample / 8);
    if (static_cast<double>(data.size() / frameBytes) > MAX_SECONDS * format->sampleRate)
        return Fail(error, "unsupported: longer than " + std::to_string(static_cast<int>(MAX_SECONDS)) + " seconds");
    AudioClip clip;
    clip.sampleRate = targetRate;
    clip.samples = ResampleStereo(StereoSamples(data, *format), static_cast<int>(format->sampleRate), targetRate);
    return clip;
}

std::optional<AudioClip> WavFile::Load(const std::filesystem::path& file, int targetRate, std::string* error)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return Fail(error, "cannot be opened");
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Decode(bytes, targetRate, error);
}

} // namespace engine
