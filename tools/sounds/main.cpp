// tobble-sounds DIR: writes the game's sound effects as WAV files into DIR (assets/sounds in the source tree).
#include "tools/sounds/SoundSynth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
// Shared by Render and EncodeWav below; a different rate would change every file and break the
// byte comparison in SoundSynthTest.
constexpr int SAMPLE_RATE = 22050;
}

// Exits with 2 on wrong usage and 1 at the first file that fails, leaving those already written in
// place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A failure here does not throw; the first file then cannot be opened, and the stream check
    // below reports it.
    std::filesystem::create_directories(folder, error);
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        const std::vector<uint8_t> bytes = tools::EncodeWav(tools::Render(recipe, SAMPLE_RATE), SAMPLE_RATE);
        const std::filesystem::path file = folder / (recipe.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "tobble-sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
    }
    return 0;
}
