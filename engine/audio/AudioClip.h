#pragma once

#include <vector>

namespace engine {

// A decoded sound: mono samples in -1..1 at the mixer's rate.
struct AudioClip
{
    int sampleRate = 0;
    std::vector<float> samples;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

} // namespace engine
