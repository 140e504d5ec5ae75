/*
 * Synthesises the game's sound effects from code and packs them as WAV data. GameSoundRecipes
 * describes the effects as lists of tones, built with small helpers such as Note, Glide and Hiss.
 * Render adds the tones into one buffer, then smooths it and scales it to the recipe's peak;
 * EncodeWav turns the samples into bytes. No state is kept between calls, and the noise generator
 * restarts from its seed for each tone, which is what makes rendering repeatable.
 */
#include "tools/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {
constexpr double TAU = 2.0 * std::numbers::pi;

float EnvelopeAt(const Envelope& envelope, double time, double length)
{
    if (time < 0.0 || time >= length)
        return 0.0f;
    const double releaseStart = std::max(length - envelope.release, 0.0);
    float level = envelope.sustain;
    if (time < envelope.attack)
        level = static_cast<float>(time / envelope.attack);
    else if (time < envelope.attack + envelope.decay)
        level = 1.0f - (1.0f - envelope.sustain) * static_cast<float>((time - envelope.attack) / envelope.decay);
    // Release scales whatever level was reached, so it also fades a tone too short to finish its
    // attack or decay.
    if (time >= releaseStart && envelope.release > 0.0)
        level *= static_cast<float>((length - time) / envelope.release);
    return level;
}

// xorshift32: tiny, and the same on every machine.
float NextNoise(uint32_t& state)
{
    // A zero state would stay zero for good, so callers must seed with something else.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto -1..1; 2147483648, the middle value, becomes 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// Phase counts whole cycles, and only its fraction matters. The triangle goes from -1 at 0 through
// 0 at 0.25 to 1 at 0.5 and back. Noise ignores phase and draws a new value per call, advancing
// the caller's state.
float WaveAt(Wave wave, double phase, uint32_t& noise)
{
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(TAU * cycle));
    case Wave::Square:
        return cycle < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
        return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case Wave::Saw:
        return static_cast<float>(2.0 * cycle - 1.0);
    case Wave::Noise:
        return NextNoise(noise);
    }
    return 0.0f;
}

// Adds to the buffer instead of overwriting it, so tones may overlap; Normalise later sets the
// final level, which makes gains relative within a recipe. Samples past the end of the buffer are
// dropped.
void AddTone(const Tone& tone, int sampleRate, std::vector<float>& out)
{
    const auto first = static_cast<size_t>(std::lround(tone.start * sampleRate));
    const auto count = static_cast<size_t>(std::lround(tone.length * sampleRate));
    uint32_t noise = tone.seed == 0 ? 1u : tone.seed;
    double phase = 0.0;
    const double ratio = static_cast<double>(tone.endHz) / tone.startHz;
    for (size_t index = 0; index < count && first + index < out.size(); ++index) {
        const double time = static_cast<double>(index) / sampleRate;
        const double progress = static_cast<double>(index) / static_cast<double>(count);
        // Equal times give equal pitch ratios: a glide from 180 to 45 Hz passes 90 Hz halfway, not
        // 112.5. startHz must not be zero, because the ratio divides by it.
        double hz = tone.startHz * std::pow(ratio, progress);
        hz *= 1.0 + tone.wobble * std::sin(TAU * tone.wobbleHz * time);
        out[first + index] +=
            WaveAt(tone.wave, phase, noise) * tone.gain * EnvelopeAt(tone.envelope, time, tone.length);
        // Summing the phase step by step keeps the wave continuous while glide and wobble change
        // the pitch; computing it as hz * time would make it jump.
        phase += hz / sampleRate;
    }
}

// Moves the output part of the way towards each input sample, which dulls high frequencies. With
// 0.5, the input 1, 1, 1 becomes 0.5, 0.75, 0.875.
void Smooth(std::vector<float>& samples, float coefficient)
{
    if (coefficient >= 1.0f)
        return;
    float previous = 0.0f;
    for (float& sample : samples) {
        previous += coefficient * (sample - previous);
        sample = previous;
    }
}

void Normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent buffer has no peak to scale from, and dividing by it would be undefined.
    if (loudest <= 0.0f)
        return;
    for (float& sample : samples)
        sample *= peak / loudest;
}

// Least significant byte first, as WAV requires, whatever the machine's own byte order: 0x12345678
// becomes 78 56 34 12.
void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PutU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Byte by byte: g++ 12 at -O2 wrongly reports an overflow for a range insert into an empty vector.
void PutTag(std::vector<uint8_t>& bytes, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

// Fast 2 ms attack and a low sustain, in the field order attack, decay, sustain, release.
Envelope Pluck(double decay, double release)
{
    return {0.002, decay, 0.3f, release};
}

Tone Note(Wave wave, float hz, double start, double length, float gain, Envelope envelope)
{
    Tone tone;
    tone.wave = wave;
    tone.startHz = hz;
    tone.endHz = hz;
    tone.start = start;
    tone.length = length;
    tone.gain = gain;
    tone.envelope = envelope;
    return tone;
}

Tone Glide(Wave wave, float fromHz, float toHz, double start, double length, float gain, Envelope envelope)
{
    Tone tone = Note(wave, fromHz, start, length, gain, envelope);
    tone.endHz = toHz;
    return tone;
}

Tone Hiss(uint32_t seed, double start, double length, float gain, Envelope envelope)
{
    // Noise has no pitch; 1 Hz merely keeps the glide ratio in AddTone valid.
    Tone tone = Note(Wave::Noise, 1.0f, start, length, gain, envelope);
    tone.seed = seed;
    return tone;
}

SoundRecipe RunLoop()
{
    // Two bars of a soft pulse at 120 beats a minute: every beat a low thump, off-beats a faint tick.
    SoundRecipe loop{"run", 2.0, {}, 0.5f, 0.3f};
    const float bass[4] = {110.0f, 110.0f, 130.81f, 98.0f};
    // Beats start at 0, 0.5, 1.0 and 1.5 s. The last tone ends at 1.5 + 0.45 = 1.95 s, leaving
    // 0.05 s for the smoothing to die away before the loop repeats. Longer tones here would bring
    // back a click at the seam.
    for (int beat = 0; beat < 4; ++beat) {
        const double at = beat * 0.5;
        loop.tones.push_back(Glide(Wave::Sine, bass[beat] * 1.5f, bass[beat], at, 0.4, 1.0f, {0.005, 0.1, 0.5f, 0.2}));
        loop.tones.push_back(Note(Wave::Triangle, bass[beat] * 2.0f, at, 0.45, 0.25f, {0.02, 0.1, 0.4f, 0.2}));
        loop.tones.push_back(Hiss(100u + static_cast<uint32_t>(beat), at + 0.25, 0.05, 0.15f, Pluck(0.02, 0.02)));
    }
    return loop;
}
} // namespace

// Entries are filled by position: name, seconds, tones, smoothing, peak. The name is also the WAV
// file's base name, and any change to a recipe requires regenerating the shipped files. Tones
// should end within the recipe's seconds or they are cut off.
std::vector<SoundRecipe> GameSoundRecipes()
{
    std::vector<SoundRecipe> recipes;
    recipes.push_back({"coin",
                       0.22,
                       {Note(Wave::Square, 987.77f, 0.0, 0.07, 0.5f, Pluck(0.03, 0.02)),
                        Note(Wave::Square, 1318.5f, 0.06, 0.16, 0.5f, Pluck(0.05, 0.1))},
                       0.6f,
                       0.6f});
    recipes.push_back({"item",
                       0.26,
                       {Glide(Wave::Triangle, 420.0f, 980.0f, 0.0, 0.24, 1.0f, {0.01, 0.08, 0.7f, 0.1}),
                        Glide(Wave::Sine, 840.0f, 1960.0f, 0.0, 0.24, 0.3f, {0.01, 0.08, 0.5f, 0.1})},
                       1.0f,
                       0.7f});
    recipes.push_back({"punch",
                       0.18,
                       {Glide(Wave::Sine, 180.0f, 45.0f, 0.0, 0.18, 1.0f, {0.002, 0.06, 0.4f, 0.08}),
                        Hiss(7u, 0.0, 0.06, 0.6f, Pluck(0.02, 0.03))},
                       0.35f,
                       0.85f});
    Tone whine = Glide(Wave::Saw, 900.0f, 600.0f, 0.0, 0.32, 0.6f, {0.01, 0.05, 0.8f, 0.12});
    // Swings the pitch 6% either way, 30 times a second, on top of the downward glide.
    whine.wobble = 0.06f;
    whine.wobbleHz = 30.0f;
    recipes.push_back({"saw", 0.32, {whine, Hiss(11u, 0.0, 0.3, 0.5f, {0.005, 0.05, 0.6f, 0.12})}, 0.7f, 0.7f});
    recipes.push_back({"ragdoll",
                       0.3,
                       {Glide(Wave::Sine, 110.0f, 38.0f, 0.0, 0.28, 1.0f, {0.002, 0.1, 0.3f, 0.12}),
                        Hiss(23u, 0.0, 0.12, 0.7f, Pluck(0.04, 0.06))},
                       0.2f,
                       0.85f});
    recipes.push_back(
        {"tap", 0.07, {Glide(Wave::Square, 700.0f, 520.0f, 0.0, 0.06, 1.0f, Pluck(0.02, 0.03))}, 0.5f, 0.5f});
    const float win[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
    SoundRecipe victory{"win", 0.9, {}, 0.8f, 0.75f};
    for (int step = 0; step < 4; ++step)
        victory.tones.push_back(
            Note(Wave::Triangle, win[step], step * 0.11, step == 3 ? 0.55 : 0.16, 1.0f, {0.005, 0.05, 0.6f, 0.1}));
    recipes.push_back(victory);
    const float lose[3] = {392.0f, 311.13f, 261.63f};
    SoundRecipe defeat{"lose", 0.95, {}, 0.5f, 0.7f};
    for (int step = 0; step < 3; ++step) {
        Tone note = Note(Wave::Square, lose[step], step * 0.22, step == 2 ? 0.5 : 0.24, 0.6f, {0.01, 0.1, 0.6f, 0.1});
        // The final note sags from 261.63 to about 245.9 Hz with a slow vibrato.
        if (step == 2) {
            note.endHz = lose[step] * 0.94f;
            note.wobble = 0.015f;
            note.wobbleHz = 6.0f;
        }
        defeat.tones.push_back(note);
    }
    recipes.push_back(defeat);
    recipes.push_back(RunLoop());
    return recipes;
}

std::vector<float> Render(const SoundRecipe& recipe, int sampleRate)
{
    std::vector<float> samples(static_cast<size_t>(std::lround(recipe.seconds * sampleRate)), 0.0f);
    for (const Tone& tone : recipe.tones)
        AddTone(tone, sampleRate, samples);
    // Smoothing lowers peaks, so normalising has to come after it for the recipe's peak to hold.
    Smooth(samples, recipe.smoothing);
    Normalise(samples, recipe.peak);
    return samples;
}

// Writes a 44-byte header and then two bytes per sample. The 2 s run loop at 22050 Hz has 44100
// samples, so 88200 data bytes, a RIFF size of 88236 (all but the first 8 bytes) and a file of
// 88244.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);
    PutU16(bytes, 1);
    PutU32(bytes, static_cast<uint32_t>(sampleRate));
    PutU32(bytes, static_cast<uint32_t>(sampleRate) * 2);
    PutU16(bytes, 2);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (float sample : samples) {
        // Clamping first keeps the product within int16_t; -1 and 1 become -32767 and 32767.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        PutU16(bytes, static_cast<uint16_t>(value));
    }
    return bytes;
}

} // namespace tools
