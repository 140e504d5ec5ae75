/*
 * Turns Ogg Vorbis bytes held in memory into a stereo float clip, or tests whether they qualify.
 * Decode lets stb_vorbis produce 16-bit samples, spreads them over two float channels and passes
 * them to ResampleStereo for the target rate. Check applies the same limits on size, channels and
 * length but makes no clip, so a limit changed in one must change in the other.
 */
#include "engine/audio/OggFile.h"

#include "engine/audio/WavFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

namespace {
// Music loops are seconds long; ten minutes bounds what one file may take.
constexpr double MAX_SECONDS = 600.0;
} // namespace

std::optional<AudioClip> OggFile::Decode(std::span<const uint8_t> bytes, int targetRate, std::string* error)
{
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error)
            *error = "too large";
        return std::nullopt;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    // The result counts frames (one sample per channel) and is negative on failure. The buffer
    // comes from malloc, hence std::free as the deleter below.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded || channels < 1 || channels > 2 || rate <= 0) {
        if (error)
            *error = "not an Ogg Vorbis file of one or two channels";
        return std::nullopt;
    }
    // At 44100 Hz the limit is 600 * 44100 = 26460000 frames; exactly that many still pass.
    if (static_cast<double>(frames) > MAX_SECONDS * rate) {
        if (error)
            *error = "longer than ten minutes";
        return std::nullopt;
    }
    std::vector<float> stereo(static_cast<size_t>(frames) * AudioClip::CHANNELS);
    for (size_t frame = 0; frame < static_cast<size_t>(frames); ++frame) {
        const short* first = decoded + frame * static_cast<size_t>(channels);
        stereo[frame * 2] = static_cast<float>(first[0]) / 32768.0f;
        // channels - 1 is 0 for mono, so both sides get the same sample, and 1 for stereo.
        stereo[frame * 2 + 1] = static_cast<float>(first[channels - 1]) / 32768.0f;
    }
    AudioClip clip;
    clip.sampleRate = targetRate;
    clip.samples = ResampleStereo(stereo, rate, targetRate);
    return clip;
}

bool OggFile::Check(std::span<const uint8_t> bytes, std::string* error)
{
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error)
            *error = "too large";
        return false;
    }
    int failure = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &failure, nullptr);
    // Closes the decoder on each return below; a null pointer is left alone.
    const std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> owned(vorbis, &stb_vorbis_close);
    const stb_vorbis_info info = vorbis ? stb_vorbis_get_info(vorbis) : stb_vorbis_info{};
    if (!vorbis || info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
        if (error)
            *error = "not an Ogg Vorbis file of one or two channels";
        return false;
    }
    if (static_cast<double>(stb_vorbis_stream_length_in_samples(vorbis)) > MAX_SECONDS * info.sample_rate) {
        if (error)
            *error = "longer than ten minutes";
        return false;
    }
    return true;
}

} // namespace engine
