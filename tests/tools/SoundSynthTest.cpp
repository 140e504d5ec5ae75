/*
 * Checks the sound recipes without playing anything: their names, their rendered samples, and the
 * shipped Ogg files against a fresh render. A recipe's name is the link to its file on disk. Each
 * test walks the recipe list itself and shares no state with the others, so they can run in any
 * order.
 */
#include "tools/sounds/SoundSynth.h"
#include "support/TestPaths.h"

#include "engine/audio/OggFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Rendering and decoding both use this one rate, so their samples can be compared index by index.
constexpr int RATE = tools::SAMPLE_RATE;

std::filesystem::path ShippedFile(const tools::SoundRecipe& recipe)
{
    return std::filesystem::path(TOBBLE_TEST_ASSETS) / "sounds" / (recipe.name + ".ogg");
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> FileBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(SoundSynthTest, TheGameGetsEveryEffectItPlays)
{
    std::set<std::string> names;
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes())
        names.insert(recipe.name);
    std::set<std::string> expected{"coin",    "item",      "punch",        "saw",       "ragdoll",  "tap",
                                   "win",     "lose",      "run",          "click",     "boss_hit", "boss_ko",
                                   "contest", "music_run", "music_stroll", "music_boss"};
    for (int zone = 0; zone < tools::ZONE_TICKS; ++zone)
        expected.insert("zone" + std::to_string(zone));
    // Whole sets are compared, so a missing name fails and so does a new recipe not listed above.
    EXPECT_EQ(names, expected);
}

TEST(SoundSynthTest, RenderingIsRepeatableAndTheShippedFilesAreWhatItMakes)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        const std::vector<float> samples = tools::Render(recipe, RATE);
        // Exact equality is fair here: a tone's noise starts from its own seed, so nothing carries
        // over from one render to the next.
        EXPECT_EQ(samples, tools::Render(recipe, RATE)) << recipe.name;
        // Regenerate with: tobble-sounds assets/sounds
        // A lossy file cannot match to the bit: it must decode to the rendered sound, as long, with little error.
        std::string error;
        const std::optional<engine::AudioClip> clip =
            engine::OggFile::Decode(FileBytes(ShippedFile(recipe)), RATE, &error);
        ASSERT_TRUE(clip) << recipe.name << ": " << error;
        // The loop below indexes the clip by the render's length, so a mismatch must end the test
        // first.
        ASSERT_EQ(clip->Frames(), samples.size()) << recipe.name << ".ogg is out of date";
        double signal = 0.0;
        double noise = 0.0;
        for (size_t frame = 0; frame < samples.size(); ++frame) {
            signal += static_cast<double>(samples[frame]) * samples[frame];
            for (size_t channel = 0; channel < engine::AudioClip::CHANNELS; ++channel) {
                // The render is mono and the clip interleaved, so both sides are held against the
                // same sample.
                const double difference = clip->samples[frame * engine::AudioClip::CHANNELS + channel] - samples[frame];
                noise += difference * difference / engine::AudioClip::CHANNELS;
            }
        }
        // 20 dB means the squared error stays below a hundredth of the squared signal: with a
        // signal of 50, the noise must be under 0.5.
        EXPECT_GT(10.0 * std::log10(signal / noise), 20.0) << recipe.name << ".ogg is out of date";
    }
}

TEST(SoundSynthTest, TheMusicStaysWithinItsDownloadBudget)
{
    constexpr uintmax_t BUDGET = 600 * 1024;
    uintmax_t total = 0;
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes())
        if (recipe.name.starts_with("music_"))
            total += std::filesystem::file_size(ShippedFile(recipe));
    // Catches a prefix that matches no recipe, which would otherwise meet the budget with nothing
    // counted.
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, BUDGET);
}

TEST(SoundSynthTest, EffectsAreShortAndPeakWhereTheRecipeSays)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        // Loops may run far longer than the two seconds allowed below; music_run lasts 16.
        if (recipe.loop)
            continue;
        const std::vector<float> samples = tools::Render(recipe, RATE);
        // Render rounds the length to a whole sample, hence the tolerance of one sample.
        EXPECT_NEAR(static_cast<double>(samples.size()) / RATE, recipe.seconds, 1.0 / RATE) << recipe.name;
        EXPECT_LE(recipe.seconds, 2.0) << recipe.name;
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::abs(sample));
        EXPECT_NEAR(peak, recipe.peak, 1e-3f) << recipe.name;
    }
}

TEST(SoundSynthTest, LoopsStartAndEndInSilenceSoTheyLoopWithoutAClick)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        if (!recipe.loop)
            continue;
        SCOPED_TRACE(recipe.name);
        const std::vector<float> samples = tools::Render(recipe, RATE);
        EXPECT_NEAR(samples.front(), 0.0f, 0.01f);
        EXPECT_NEAR(samples.back(), 0.0f, 0.01f);
    }
}

} // namespace
