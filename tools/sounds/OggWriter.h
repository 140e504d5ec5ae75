#pragma once

#include <string>
#include <vector>

namespace tools {

// Writes an Ogg Vorbis file of the samples on both sides through FFmpeg's libvorbis encoder, bit-exact (no
// random stream serial, no version tag). False with the reason when it cannot.
bool WriteOgg(const std::vector<float>& samples, int sampleRate, float quality, const std::string& file,
              std::string& reason);

} // namespace tools
