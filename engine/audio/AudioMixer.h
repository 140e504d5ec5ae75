#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

// Sums the playing voices into interleaved stereo output and clips the sum to -1..1. Voices are added and stopped from the
// game's thread while the audio device's thread mixes, so every call takes the mixer's lock; Mix holds it only
// for one buffer.
class AudioMixer
{
public:
    using VoiceId = uint64_t;
    // Voices beyond this many drop the oldest one-shot, so a burst of coins never piles up.
    static constexpr size_t MAX_VOICES = 16;

    explicit AudioMixer(int sampleRate) : _sampleRate(sampleRate) {}

    int SampleRate() const { return _sampleRate; }

    // Starts a clip at `gain`; a looping voice plays until stopped. Returns 0 for an empty clip (nothing plays).
    // Each voice plays on a bus (the effects are bus 0, the music bus 1), whose gain the player's switches set.
    static constexpr size_t BUSES = 2;
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, size_t bus = 0);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    size_t VoiceCount() const;
    // Scales the whole output; 0 silences it while the voices go on (a loop keeps its place).
    void SetMasterGain(float gain);
    // Scales one bus alone, the same way.
    void SetBusGain(size_t bus, float gain);

    // Fills `out` with the next samples; finished one-shots are dropped.
    void Mix(std::span<float> out);
    // The same as signed 16-bit samples, for the audio device.
    void Mix(std::span<int16_t> out);

private:
    struct Voice
    {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        size_t position = 0;
        float gain = 1.0f;
        bool loop = false;
        size_t bus = 0;
    };

    void MixLocked(std::span<float> out);

    const int _sampleRate;
    mutable std::mutex _lock;
    std::vector<Voice> _voices;
    std::vector<float> _scratch;
    VoiceId _nextId = 1;
    float _masterGain = 1.0f;
    float _busGains[BUSES] = {1.0f, 1.0f};
};

} // namespace engine
