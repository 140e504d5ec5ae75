// tobble-sounds DIR: writes the game's sound effects (WAV) and music loops (Ogg Vorbis) into DIR (assets/sounds
// in the source tree).
#include "tools/sounds/OggWriter.h"
#include "tools/sounds/SoundSynth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
// Vorbis quality (-1..10): about 80 kbit/s here, which keeps the loops small with no audible hiss.
constexpr float MUSIC_QUALITY = 2.0f;

bool WriteWav(const tools::SoundRecipe& recipe, const std::filesystem::path& file)
{
    const std::vector<uint8_t> bytes =
        tools::EncodeWav(tools::Render(recipe, tools::SAMPLE_RATE), tools::SAMPLE_RATE);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::fprintf(stderr, "tobble-sounds: cannot write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}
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
        const std::filesystem::path file = folder / (recipe.name + (recipe.compressed ? ".ogg" : ".wav"));
        if (recipe.compressed) {
            std::string reason;
            if (!tools::WriteOgg(tools::Render(recipe, tools::SAMPLE_RATE), tools::SAMPLE_RATE, MUSIC_QUALITY,
                                 file.string(), reason)) {
                std::fprintf(stderr, "tobble-sounds: %s: %s\n", file.string().c_str(), reason.c_str());
                return 1;
            }
        } else if (!WriteWav(recipe, file)) {
            return 1;
        }
        std::printf("%s (%ju bytes)\n", file.string().c_str(), static_cast<uintmax_t>(std::filesystem::file_size(file)));
    }
    return 0;
}
