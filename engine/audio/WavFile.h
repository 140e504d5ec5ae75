#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Reads RIFF WAVE files of 8- or 16-bit integer PCM, mono or stereo, into stereo clips resampled to the
// mixer's rate. Anything else is refused with a one-line reason; nothing is half-read.
class WavFile
{
public:
    static std::optional<AudioClip> Decode(std::span<const uint8_t> bytes, int targetRate, std::string* error);
    static std::optional<AudioClip> Load(const std::filesystem::path& file, int targetRate, std::string* error);
};

// Interleaved stereo samples from one rate to another.
std::vector<float> ResampleStereo(const std::vector<float>& source, int fromRate, int toRate);

} // namespace engine
