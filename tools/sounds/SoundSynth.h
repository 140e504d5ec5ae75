#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class Wave
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise
};

// Attack, decay to the sustain level, hold, release to silence, all within the tone's length (seconds).
struct Envelope
{
    double attack = 0.005;
    double decay = 0.05;
    float sustain = 0.6f;
    double release = 0.05;
};

// One oscillator: a pitch glide from startHz to endHz (exponential), placed at `start` for `length` seconds.
struct Tone
{
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    double start = 0.0;
    double length = 0.1;
    float gain = 1.0f;
    Envelope envelope;
    // Seeds the noise wave; the same seed gives the same hiss.
    uint32_t seed = 1;
    // Vibrato depth as a fraction of the pitch, and its rate in Hz.
    float wobble = 0.0f;
    float wobbleHz = 0.0f;
};

struct SoundRecipe
{
    std::string name;
    double seconds = 0.2;
    std::vector<Tone> tones;
    // One-pole low-pass coefficient in 0..1; 1 leaves the sound as it is.
    float smoothing = 1.0f;
    // The loudest sample after rendering.
    float peak = 0.8f;
    // Played over and over (the music, the run and the contest beat): starts and ends in silence.
    bool loop = false;
};

// Every sound is shipped as Ogg Vorbis (<name>.ogg) at this rate, in stereo.
constexpr int SAMPLE_RATE = 48000;

// The effects and the music loops the game plays, by the names it asks for.
std::vector<SoundRecipe> GameSoundRecipes();

// The zones of the multiplier ruler tick at rising pitches: "zone0" up to "zone<ZONE_TICKS - 1>".
constexpr int ZONE_TICKS = 8;

// Renders a recipe to mono samples in -1..1. Pure: the same recipe and rate always give the same samples.
std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);

} // namespace tools
