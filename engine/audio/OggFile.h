#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Reads Ogg Vorbis files (the music) into stereo clips at the mixer's rate; a broken file is refused with a
// one-line reason.
class OggFile
{
public:
    static std::optional<AudioClip> Decode(std::span<const uint8_t> bytes, int targetRate, std::string* error);
    // Whether Decode would take the file, from its headers alone (nothing is decoded).
    static bool Check(std::span<const uint8_t> bytes, std::string* error);
};

} // namespace engine
