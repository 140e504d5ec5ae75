/*
 * Checks the synthesised sound effects at three levels: the set of names, the rendered samples,
 * and the encoded WAV bytes. The tests walk the recipes from GameSoundRecipes and pass them
 * through Render and EncodeWav, comparing the result with the files in the assets folder or
 * decoding it with the engine's own reader.
 */
#include "tools/sounds/SoundSynth.h"

#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Must equal the rate in tools/sounds/main.cpp, or the byte comparison with the shipped files
// fails.
constexpr int RATE = 22050;

// A file that cannot be opened yields an empty vector, so the comparison fails instead of
// throwing.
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
    EXPECT_EQ(names, (std::set<std::string>{"coin", "item", "punch", "saw", "ragdoll", "tap", "win", "lose", "run"}));
}

TEST(SoundSynthTest, RenderingIsRepeatableAndTheShippedFilesAreWhatItMakes)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        const std::vector<float> samples = tools::Render(recipe, RATE);
        EXPECT_EQ(samples, tools::Render(recipe, RATE)) << recipe.name;
        const std::vector<uint8_t> bytes = tools::EncodeWav(samples, RATE);
        // Regenerate with: tobble-sounds assets/sounds
        EXPECT_EQ(bytes, FileBytes(std::filesystem::path(TOBBLE_TEST_ASSETS) / "sounds" / (recipe.name + ".wav")))
            << recipe.name << ".wav is out of date";
    }
}

TEST(SoundSynthTest, EffectsAreShortMonoAndPeakWhereTheRecipeSays)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        std::string error;
        const std::optional<engine::AudioClip> clip =
            engine::WavFile::Decode(tools::EncodeWav(tools::Render(recipe, RATE), RATE), RATE, &error);
        // Stops the test here on a decoding failure, so the empty optional is not dereferenced
        // below.
        ASSERT_TRUE(clip) << recipe.name << ": " << error;
        // Render rounds the length to whole samples, which can shift it by up to half a sample.
        EXPECT_NEAR(clip->Seconds(), recipe.seconds, 1.0 / RATE) << recipe.name;
        EXPECT_LE(clip->Seconds(), 2.0) << recipe.name;
        float peak = 0.0f;
        for (float sample : clip->samples)
            peak = std::max(peak, std::abs(sample));
        // 16-bit storage rounds in steps of about 0.00003, well inside this tolerance.
        EXPECT_NEAR(peak, recipe.peak, 1e-3f) << recipe.name;
    }
}

TEST(SoundSynthTest, TheRunLoopStartsAndEndsInSilenceSoItLoopsWithoutAClick)
{
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        if (recipe.name != "run")
            continue;
        const std::vector<float> samples = tools::Render(recipe, RATE);
        // The ends meet when the sound repeats, so a jump between them would be heard as a click.
        EXPECT_NEAR(samples.front(), 0.0f, 0.01f);
        EXPECT_NEAR(samples.back(), 0.0f, 0.01f);
    }
}

} // namespace
