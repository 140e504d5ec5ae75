// tobble-sounds DIR: writes the game's sound effects and music loops as Ogg Vorbis into DIR (assets/sounds in the
// source tree).
#include "tools/sounds/OggWriter.h"
#include "tools/sounds/SoundSynth.h"

#include <cstdio>
#include <filesystem>

namespace {
// Vorbis quality (-1..10): about 80 kbit/s for the loops, which keeps the music small with no audible hiss; the
// short effects are mostly attack and high partials, which need more to come through.
constexpr float LOOP_QUALITY = 2.0f;
constexpr float EFFECT_QUALITY = 8.0f;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const tools::SoundRecipe& recipe : tools::GameSoundRecipes()) {
        const std::filesystem::path file = folder / (recipe.name + ".ogg");
        std::string reason;
        if (!tools::WriteOgg(tools::Render(recipe, tools::SAMPLE_RATE), tools::SAMPLE_RATE,
                             recipe.loop ? LOOP_QUALITY : EFFECT_QUALITY, file.string(), reason)) {
            std::fprintf(stderr, "tobble-sounds: %s: %s\n", file.string().c_str(), reason.c_str());
            return 1;
        }
        std::printf("%s (%ju bytes)\n", file.string().c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
    }
    return 0;
}
