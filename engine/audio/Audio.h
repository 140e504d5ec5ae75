#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

// Sound effects and music loops from assets/sounds/<name>.ogg (Ogg Vorbis; a <name>.wav where there is no Ogg).
// With an audio device open (window runs) they are mixed on SDL's audio callback, 48 kHz stereo;
// without one (headless runs, tests) nothing is heard. Either way every sound started while its bus is not
// muted is traced as {"kind": "sound", "name": ...}. A missing or broken file is logged once and plays silence.
class Audio
{
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = AudioClip::CHANNELS;
    using SoundId = uint64_t;

    // The effects and the music have switches of their own.
    enum class Bus
    {
        Effects = 0,
        Music = 1,
    };

    // Plays a one-shot at `volume` (0..1). Muted, nothing starts.
    static void Play(std::string_view name, float volume = 1.0f);
    // Starts a loop that plays until Stop. It starts even while muted, silent until unmuted, so that the
    // switch can bring it back in place. Returns 0 when there is nothing to stop.
    static SoundId PlayLoop(std::string_view name, float volume = 1.0f, Bus bus = Bus::Effects);
    static void Stop(SoundId sound);
    static bool IsPlaying(SoundId sound);

    // Scales everything heard (0..1), effects and music alike, without stopping a voice: a fade at the end of a video.
    static void SetMasterGain(float gain);
    static float MasterGain();
    // Silences every effect at once, loops included; the music plays on.
    static void SetMuted(bool muted);
    static bool IsMuted();
    // Silences the music alone.
    static void SetMusicMuted(bool muted);
    static bool IsMusicMuted();

    // The decoded clip of a name, loaded on first use; null for a missing, broken or badly named file.
    static std::shared_ptr<const AudioClip> Clip(std::string_view name);

    // Opens the system's default output. False, with one warning, when there is none: the game goes on silent.
    static bool OpenDevice();
    static void CloseDevice();
    static bool HasDevice();
    // A video mixes the sound itself: from StartCapture on, effects play into a mixer that only MixCaptured reads,
    // one video frame's samples at a time. With a device open (F9 in a played window) the device's mixer is read
    // so, and the device plays the samples MixCaptured gave, so that what is heard is what the video carries;
    // a game slower than real time is then heard with gaps, never the video.
    static bool StartCapture();
    static void MixCaptured(std::span<float> out);
    static void StopCapture();
    static bool IsCapturing();

    // A paused device outputs silence and keeps every voice where it is (the window lost focus).
    static void SetDevicePaused(bool paused);
};

} // namespace engine
