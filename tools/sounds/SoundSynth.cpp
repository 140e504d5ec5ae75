/*
 * Turns recipes, which are lists of simple tones, into mono samples. GameSoundRecipes collects the
 * recipes; Render mixes a recipe's tones into one buffer, softens the mix with a low-pass filter
 * and scales it to the recipe's peak. Because of that last step, the gains of tones matter only
 * relative to each other. Nothing is kept between renders, and noise starts from each tone's seed,
 * so a recipe gives the same samples each time.
 */
#include "tools/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace tools {

namespace {
constexpr double TAU = 2.0 * std::numbers::pi;

// Rises to 1 over the attack, falls to the sustain level over the decay, holds, and fades out over
// the release, which is counted back from the note's end. Pluck(0.02, 0.02) on a note of 0.05 s
// peaks at 0.002, reaches 0.3 at 0.022, holds until 0.03 and is at 0.15 by 0.04.
float EnvelopeAt(const Envelope& envelope, double time, double length)
{
    if (time < 0.0 || time >= length)
        return 0.0f;
    // A release longer than the note starts at time 0, already part of the way down.
    const double releaseStart = std::max(length - envelope.release, 0.0);
    float level = envelope.sustain;
    // An attack or decay of zero never enters its branch, so neither division can be by zero.
    if (time < envelope.attack)
        level = static_cast<float>(time / envelope.attack);
    else if (time < envelope.attack + envelope.decay)
        level = 1.0f - (1.0f - envelope.sustain) * static_cast<float>((time - envelope.attack) / envelope.decay);
    // Multiplies the level instead of replacing it, so a release that overlaps the attack or decay
    // still ends at zero.
    if (time >= releaseStart && envelope.release > 0.0)
        level *= static_cast<float>((length - time) / envelope.release);
    return level;
}

// xorshift32: tiny, and the same on every machine.
float NextNoise(uint32_t& state)
{
    // The state must not be 0, because shifts and xors would keep it there for good.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto the range from -1 to 1.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// The phase counts cycles, not radians. Each wave stays between -1 and 1, so gain and envelope
// alone set a tone's level.
float WaveAt(Wave wave, double phase, uint32_t& noise)
{
    // Only the fraction matters: phase 2.25 is a quarter of a cycle, where the sine is at 1 and
    // the triangle at 0.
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
        // Noise ignores the phase and takes one new value per sample, so a tone's pitch has no
        // effect on it.
        return NextNoise(noise);
    }
    return 0.0f;
}

// Adds to what is already in the buffer, so tones may overlap in time and their order in the
// recipe is no matter of timing.
void AddTone(const Tone& tone, int sampleRate, std::vector<float>& out)
{
    const auto first = static_cast<size_t>(std::lround(tone.start * sampleRate));
    const auto count = static_cast<size_t>(std::lround(tone.length * sampleRate));
    // Replaces 0, the one seed from which NextNoise would never move.
    uint32_t noise = tone.seed == 0 ? 1u : tone.seed;
    double phase = 0.0;
    // The start frequency is a divisor and must not be 0, not even for noise, which is why Hiss
    // passes 1 Hz.
    const double ratio = static_cast<double>(tone.endHz) / tone.startHz;
    // The second condition cuts off a tone that would run past the end of the recipe.
    for (size_t index = 0; index < count && first + index < out.size(); ++index) {
        const double time = static_cast<double>(index) / sampleRate;
        const double progress = static_cast<double>(index) / static_cast<double>(count);
        // The glide is even in musical intervals, not in hertz: from 150 to 45 Hz the halfway
        // pitch is about 82 Hz, not 97.5.
        double hz = tone.startHz * std::pow(ratio, progress);
        // The wobble is a fraction of the current pitch: 0.06 swings it 6 percent up and down.
        hz *= 1.0 + tone.wobble * std::sin(TAU * tone.wobbleHz * time);
        out[first + index] +=
            WaveAt(tone.wave, phase, noise) * tone.gain * EnvelopeAt(tone.envelope, time, tone.length);
        // Adding up the phase step by step keeps the wave continuous while the pitch changes;
        // computing it as frequency times time would make it jump.
        phase += hz / sampleRate;
    }
}

// The recipes' coefficients were tuned at this rate; other rates get the same cut-off.
constexpr double SMOOTHING_RATE = 22050.0;

// One-pole low-pass: each output moves the given fraction of the way from the last output to the
// new sample, so a smaller coefficient sounds duller. It starts from silence.
void Smooth(std::vector<float>& samples, float coefficient, int sampleRate)
{
    // A coefficient of 1 would copy the input, so the filter is skipped.
    if (coefficient >= 1.0f)
        return;
    // Matches the decay per second instead of per sample: 0.5 stays 0.5 at 22050 Hz and becomes
    // about 0.293 at 44100 Hz, where two steps do the work of one.
    coefficient = static_cast<float>(1.0 - std::pow(1.0 - coefficient, SMOOTHING_RATE / sampleRate));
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
    // A silent buffer has nothing to scale and would divide by zero.
    if (loudest <= 0.0f)
        return;
    for (float& sample : samples)
        sample *= peak / loudest;
}

// A short percussive shape. The 2 ms attack is quick, yet still rises from zero, so the note does
// not begin with a jump.
Envelope Pluck(double decay, double release)
{
    return {0.002, decay, 0.3f, release};
}

Tone Note(Wave wave, float hz, double start, double length, float gain, Envelope envelope)
{
    Tone tone;
    tone.wave = wave;
    tone.startHz = hz;
    // Equal start and end make the glide ratio 1, so the pitch holds steady.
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

// Give sounds that play together different seeds, or their noise will be identical and merely add
// up louder.
Tone Hiss(uint32_t seed, double start, double length, float gain, Envelope envelope)
{
    Tone tone = Note(Wave::Noise, 1.0f, start, length, gain, envelope);
    tone.seed = seed;
    return tone;
}

SoundRecipe RunLoop()
{
    // Two bars of a soft pulse at 120 beats a minute: every beat a low thump, off-beats a faint tick.
    SoundRecipe loop{"run", 2.0, {}, 0.5f, 0.3f, true};
    const float bass[4] = {110.0f, 110.0f, 130.81f, 98.0f};
    for (int beat = 0; beat < 4; ++beat) {
        // Half a second a beat fills the two seconds. The longest note of the last beat runs from
        // 1.5 to 1.95, so nothing is cut at the seam.
        const double at = beat * 0.5;
        // The thump drops from a fifth above onto the bass note, from 165 to 110 Hz on the first
        // beat.
        loop.tones.push_back(Glide(Wave::Sine, bass[beat] * 1.5f, bass[beat], at, 0.4, 1.0f, {0.005, 0.1, 0.5f, 0.2}));
        loop.tones.push_back(Note(Wave::Triangle, bass[beat] * 2.0f, at, 0.45, 0.25f, {0.02, 0.1, 0.4f, 0.2}));
        loop.tones.push_back(Hiss(100u + static_cast<uint32_t>(beat), at + 0.25, 0.05, 0.15f, Pluck(0.02, 0.02)));
    }
    return loop;
}

// Equal temperament: 12 steps double the frequency, and 7 steps take 660 Hz to about 989 Hz.
// Negative steps go down.
float Semitones(float hz, int steps)
{
    return hz * static_cast<float>(std::pow(2.0, steps / 12.0));
}

// The shape of a music loop: bars of four beats, one chord a bar (a root and whether its third is minor).
struct Song
{
    const char* name;
    double bpm;
    std::vector<std::pair<float, bool>> chords;
    // Hand claps on beats two and four.
    bool claps;
    // Base of the noise seeds. In a song of eight bars, claps use offsets within 0 to 31 and hats
    // the same from 500 up, so a clap and a hat never share their noise.
    uint32_t seed;
};

// Kick on one and three, hats on the off-beats, a bass note a beat, a soft pad and an arpeggio of eighths. Every
// note ends inside the loop, so the seam is silent-free of clicks.
SoundRecipe MusicLoop(const Song& song)
{
    // Seconds per beat: 0.5 at 120 beats a minute, so eight bars of four beats last 16 seconds.
    const double beat = 60.0 / song.bpm;
    SoundRecipe loop{song.name, beat * 4.0 * static_cast<double>(song.chords.size()), {}, 0.6f, 0.5f, true};
    for (size_t bar = 0; bar < song.chords.size(); ++bar) {
        const auto [root, minor] = song.chords[bar];
        // Root, third and fifth. A minor third is 3 semitones above the root, a major one 4.
        const float chord[3] = {root, Semitones(root, minor ? 3 : 4), Semitones(root, 7)};
        const double barStart = beat * 4.0 * static_cast<double>(bar);
        for (const float note : chord)
            loop.tones.push_back(Note(Wave::Triangle, note * 2.0f, barStart, beat * 3.9, 0.12f, {0.08, 0.3, 0.7f, 0.3}));
        for (int step = 0; step < 4; ++step) {
            const double at = barStart + beat * step;
            // An octave below the chord's root; at 0.85 of a beat it ends before the next one
            // starts.
            loop.tones.push_back(Note(Wave::Triangle, root * 0.5f, at, beat * 0.85, 0.5f, {0.005, 0.1, 0.6f, 0.1}));
            // Steps count from 0, so the even ones are beats one and three. In a song without
            // claps the other two get neither kick nor clap.
            if (step % 2 == 0)
                loop.tones.push_back(Glide(Wave::Sine, 150.0f, 45.0f, at, 0.16, 0.9f, {0.002, 0.05, 0.5f, 0.08}));
            else if (song.claps)
                loop.tones.push_back(Hiss(song.seed + static_cast<uint32_t>(bar * 4 + step), at, 0.09, 0.35f,
                                          Pluck(0.03, 0.05)));
            loop.tones.push_back(Hiss(song.seed + 500u + static_cast<uint32_t>(bar * 4 + step), at + beat * 0.5,
                                      0.035, 0.1f, Pluck(0.01, 0.02)));
            // Indexes into the chord. The eight eighths of a bar play root, third, fifth, third,
            // and then the same again, two octaves above the chord.
            const int arpeggio[4] = {0, 1, 2, 1};
            for (int half = 0; half < 2; ++half)
                loop.tones.push_back(Note(Wave::Square, chord[arpeggio[(step * 2 + half) % 4]] * 4.0f,
                                          at + beat * 0.5 * half, beat * 0.45, 0.05f, Pluck(0.05, 0.05)));
        }
    }
    return loop;
}

void AddMusic(std::vector<SoundRecipe>& recipes)
{
    // A major, cheerful run; a second run in another key; the boss in minor, faster, with claps.
    const float a = 220.0f;
    const float c = 261.63f;
    const float d = 293.66f;
    // Halved wherever it serves as a root, to 164.8 Hz, which keeps all roots between that and d's
    // 293.66 Hz.
    const float e = 329.63f;
    const float f = 174.61f;
    const float g = 196.0f;
    recipes.push_back(MusicLoop({"music_run", 120.0, {{c, false}, {a, true}, {f, false}, {g, false},
                                                      {c, false}, {a, true}, {d, true}, {g, false}}, false, 300u}));
    recipes.push_back(MusicLoop({"music_stroll", 112.0, {{g, false}, {e * 0.5f, true}, {c, false}, {d, false},
                                                         {g, false}, {e * 0.5f, true}, {a, true}, {d, false}}, false, 400u}));
    recipes.push_back(MusicLoop({"music_boss", 140.0, {{a, true}, {a, true}, {f, false}, {g, false},
                                                       {a, true}, {a, true}, {e * 0.5f, false}, {e * 0.5f, false}}, true, 600u}));
}

void AddInterfaceAndFinaleSounds(std::vector<SoundRecipe>& recipes)
{
    recipes.push_back(
        {"click", 0.05, {Glide(Wave::Square, 1400.0f, 1000.0f, 0.0, 0.045, 1.0f, Pluck(0.015, 0.02))}, 0.5f, 0.45f});
    // Three layers start together: a deep falling sine for weight, a short square that drops an
    // octave, and a burst of noise for the impact.
    recipes.push_back({"boss_hit",
                       0.3,
                       {Glide(Wave::Sine, 130.0f, 35.0f, 0.0, 0.28, 1.0f, {0.002, 0.08, 0.45f, 0.1}),
                        Glide(Wave::Square, 220.0f, 110.0f, 0.0, 0.1, 0.3f, Pluck(0.04, 0.04)),
                        Hiss(31u, 0.0, 0.08, 0.7f, Pluck(0.03, 0.04))},
                       0.35f,
                       0.9f});
    // The falling triangle enters at 0.15, after the impact, and ends at 0.8, inside the 0.85
    // seconds.
    recipes.push_back({"boss_ko",
                       0.85,
                       {Glide(Wave::Sine, 90.0f, 28.0f, 0.0, 0.5, 1.0f, {0.002, 0.15, 0.5f, 0.2}),
                        Hiss(37u, 0.0, 0.2, 0.8f, Pluck(0.06, 0.1)),
                        Glide(Wave::Triangle, 1200.0f, 300.0f, 0.15, 0.65, 0.45f, {0.02, 0.1, 0.8f, 0.2})},
                       0.5f,
                       0.9f});
    // A pentatonic climb, one step a zone.
    const int steps[ZONE_TICKS] = {0, 2, 4, 7, 9, 12, 14, 16};
    // The second note doubles the first an octave higher, shorter and softer. Zone 0 sounds at 660
    // Hz and zone 5, 12 semitones up, at 1320 Hz.
    for (int zone = 0; zone < ZONE_TICKS; ++zone)
        recipes.push_back({"zone" + std::to_string(zone),
                           0.1,
                           {Note(Wave::Triangle, Semitones(660.0f, steps[zone]), 0.0, 0.09, 1.0f, Pluck(0.03, 0.04)),
                            Note(Wave::Sine, Semitones(1320.0f, steps[zone]), 0.0, 0.06, 0.4f, Pluck(0.02, 0.03))},
                           0.8f,
                           0.6f});
    // The tapping contest's beat: a kick a beat and a clap on two and four, at 150 beats a minute.
    SoundRecipe contest{"contest", 1.6, {}, 0.5f, 0.6f, true};
    // Four beats of 0.4 seconds fill the 1.6 seconds; the last kick ends at 1.38, so the loop
    // closes in silence.
    for (int step = 0; step < 4; ++step) {
        const double at = step * 0.4;
        contest.tones.push_back(Glide(Wave::Sine, 160.0f, 50.0f, at, 0.18, 1.0f, {0.002, 0.05, 0.5f, 0.08}));
        if (step % 2 == 1)
            contest.tones.push_back(Hiss(41u + static_cast<uint32_t>(step), at, 0.1, 0.5f, Pluck(0.03, 0.05)));
    }
    recipes.push_back(contest);
}
} // namespace

// A recipe's name is also the name of its shipped .ogg file, and the tests hold the set of names
// against a fixed list, so adding or renaming a sound means changing all three.
std::vector<SoundRecipe> GameSoundRecipes()
{
    std::vector<SoundRecipe> recipes;
    // The second note starts at 0.06, before the first ends at 0.07, so there is no gap between
    // them.
    recipes.push_back({"coin",
                       0.22,
                       {Note(Wave::Square, 987.77f, 0.0, 0.07, 0.5f, Pluck(0.03, 0.02)),
                        Note(Wave::Square, 1318.5f, 0.06, 0.16, 0.5f, Pluck(0.05, 0.1))},
                       0.6f,
                       0.6f});
    // Both glides rise by the same ratio, so the second stays exactly an octave above the first
    // all the way.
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
    // Kept in a variable because Glide takes no wobble; it is set on the tone before the recipe
    // copies it.
    Tone whine = Glide(Wave::Saw, 900.0f, 600.0f, 0.0, 0.32, 0.6f, {0.01, 0.05, 0.8f, 0.12});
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
    // Notes start 0.11 apart and last 0.16, so they overlap. The fourth is held from 0.33 to 0.88,
    // just inside the 0.9 seconds.
    for (int step = 0; step < 4; ++step)
        victory.tones.push_back(
            Note(Wave::Triangle, win[step], step * 0.11, step == 3 ? 0.55 : 0.16, 1.0f, {0.005, 0.05, 0.6f, 0.1}));
    recipes.push_back(victory);
    const float lose[3] = {392.0f, 311.13f, 261.63f};
    SoundRecipe defeat{"lose", 0.95, {}, 0.5f, 0.7f};
    for (int step = 0; step < 3; ++step) {
        Tone note = Note(Wave::Square, lose[step], step * 0.22, step == 2 ? 0.5 : 0.24, 0.6f, {0.01, 0.1, 0.6f, 0.1});
        // The last note is held and sinks by 6 percent, from 261.63 to about 245.9 Hz, with a slow
        // waver.
        if (step == 2) {
            note.endHz = lose[step] * 0.94f;
            note.wobble = 0.015f;
            note.wobbleHz = 6.0f;
        }
        defeat.tones.push_back(note);
    }
    recipes.push_back(defeat);
    recipes.push_back(RunLoop());
    AddInterfaceAndFinaleSounds(recipes);
    AddMusic(recipes);
    return recipes;
}

std::vector<float> Render(const SoundRecipe& recipe, int sampleRate)
{
    // The length comes from the recipe, not from its tones: 0.22 s at 44100 Hz is 9702 samples.
    // Time after the last tone stays silent.
    std::vector<float> samples(static_cast<size_t>(std::lround(recipe.seconds * sampleRate)), 0.0f);
    for (const Tone& tone : recipe.tones)
        AddTone(tone, sampleRate, samples);
    // Filtering lowers the peaks, so it has to come before the scaling; the other way round, the
    // sound would end up quieter than its recipe says.
    Smooth(samples, recipe.smoothing, sampleRate);
    Normalise(samples, recipe.peak);
    return samples;
}

} // namespace tools
