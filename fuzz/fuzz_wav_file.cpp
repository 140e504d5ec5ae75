// The sound decoder: any bytes either decode to a bounded clip at the asked rate or are refused with a reason.
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int RATE = 48000;
    std::string error;
    const std::optional<engine::AudioClip> clip = engine::WavFile::Decode(std::span(data, size), RATE, &error);
    if (!clip) {
        if (error.empty())
            std::abort();
        return 0;
    }
    // Ten minutes at the mixer's rate is the most a file may decode to.
    if (clip->sampleRate != RATE || clip->samples.size() > static_cast<size_t>(RATE) * 600 + 1)
        std::abort();
    for (float sample : clip->samples)
        if (!(sample >= -1.0f && sample <= 1.0f))
            std::abort();
    return 0;
}
