#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A decoded sound at the mixer's rate: stereo samples in -1..1, interleaved left, right.
struct AudioClip
{
    static constexpr int CHANNELS = 2;

    int sampleRate = 0;
    std::vector<float> samples;

    size_t Frames() const { return samples.size() / CHANNELS; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

} // namespace engine
