/*
 * Mixes playing voices into one sample buffer. Play appends a voice, each mix moves it forward
 * through its clip, and a one-shot is dropped at its end, while a loop stays until Stop or
 * StopAll. Both Mix overloads and the control methods take the same lock, so voices can change
 * from another thread between two mixes.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, size_t bus)
{
    // An empty clip must not get in: a loop over it would wrap to position 0 and read past the
    // end.
    if (!clip || clip->samples.empty() || bus >= BUSES)
        return 0;
    std::lock_guard guard(_lock);
    if (_voices.size() >= MAX_VOICES) {
        // Voices are appended in start order, so the first one-shot found is the oldest; loops are
        // never evicted.
        auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& voice) { return !voice.loop; });
        if (oldest == _voices.end())
            return 0;
        _voices.erase(oldest);
    }
    const VoiceId id = _nextId++;
    _voices.push_back({id, std::move(clip), 0, gain, loop, bus});
    return id;
}

void AudioMixer::Stop(VoiceId voice)
{
    std::lock_guard guard(_lock);
    std::erase_if(_voices, [voice](const Voice& playing) { return playing.id == voice; });
}

void AudioMixer::StopAll()
{
    std::lock_guard guard(_lock);
    _voices.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const
{
    std::lock_guard guard(_lock);
    return std::any_of(_voices.begin(), _voices.end(), [voice](const Voice& playing) { return playing.id == voice; });
}

size_t AudioMixer::VoiceCount() const
{
    std::lock_guard guard(_lock);
    return _voices.size();
}

void AudioMixer::SetMasterGain(float gain)
{
    std::lock_guard guard(_lock);
    _masterGain = std::max(gain, 0.0f);
}

void AudioMixer::SetBusGain(size_t bus, float gain)
{
    std::lock_guard guard(_lock);
    if (bus < BUSES)
        _busGains[bus] = std::max(gain, 0.0f);
}

void AudioMixer::Mix(std::span<float> out)
{
    std::lock_guard guard(_lock);
    MixLocked(out);
}

void AudioMixer::Mix(std::span<int16_t> out)
{
    std::lock_guard guard(_lock);
    _scratch.resize(out.size());
    MixLocked(_scratch);
    std::transform(_scratch.begin(), _scratch.end(), out.begin(),
                   [](float sample) { return static_cast<int16_t>(std::lround(sample * 32767.0f)); });
}

void AudioMixer::MixLocked(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : _voices) {
        const std::vector<float>& samples = voice.clip->samples;
        // A gain of 0 still advances the position, so a muted loop keeps its place.
        const float gain = voice.gain * _busGains[voice.bus];
        for (float& sample : out) {
            // Wrapping happens mid-buffer: a 4-sample loop fills 6 outputs from positions 0, 1, 2,
            // 3, 0, 1.
            if (voice.position >= samples.size()) {
                if (!voice.loop)
                    break;
                voice.position = 0;
            }
            sample += samples[voice.position++] * gain;
        }
    }
    std::erase_if(_voices,
                  [](const Voice& voice) { return !voice.loop && voice.position >= voice.clip->samples.size(); });
    // Clamping follows the full sum, so 0.8 + 0.7 gives 1.0, which keeps the 16-bit conversion in
    // range.
    for (float& sample : out)
        sample = std::clamp(sample * _masterGain, -1.0f, 1.0f);
}

} // namespace engine
