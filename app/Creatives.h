#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// An advertising format: its name in a shots file, its picture and the tag its file names carry.
struct AdFormat
{
    std::string name;
    glm::ivec2 size{0};
    std::string tag;
};

// 9:16, 1:1, 16:9 and 4:5, as the advertising networks take them.
const std::vector<AdFormat>& AdFormats();

// What a shots file is checked against: the creative recorder's presets and keys as the boot scene sets them, the
// number of levels and the list's version, the skins on sale.
struct CreativeAssets
{
    std::vector<float> presets{0.25f, 0.5f, 1.0f, 1.5f, 2.0f};
    char grantKey = 'M';
    char hideKey = 'H';
    char endCardKey = 'E';
    int levelCount = 1;
    int listVersion = 1;
    std::vector<std::string> skins{"Classic"};

    // Read from the asset folder in use (Assets::Root()); false with the reason when a file is missing or broken.
    static std::optional<CreativeAssets> Read(std::string& error);
};

// One video to render: a shot in one format.
struct CreativeJob
{
    size_t shot = 0;
    std::string label;
    std::filesystem::path output;
    glm::ivec2 size{0};
    int64_t frames = 0;
    bool bot = false;
    std::optional<uint32_t> seed;
    // The run's input: the shot's pointer events stretched to the format, and the recorder's key presses.
    std::string input;
    // The store the run starts from.
    int level = 1;
    std::optional<int> money;
    std::optional<std::string> skin;
    // The first-start notice shows, as on a fresh install (a recording made from one); else it is accepted already.
    bool notice = false;
};

struct CreativesPlan
{
    std::filesystem::path outputFolder;
    size_t shots = 0;
    std::vector<CreativeJob> jobs;
    // One line a bad shot or field, each naming it: `shots[2].formats[1]: unknown format "3:4" (...)`.
    std::vector<std::string> errors;
};

// Reads a shots file (already parsed); relative paths in it are taken from `baseFolder`. A bad shot is left out
// with its errors; the others are planned.
CreativesPlan PlanCreatives(const nlohmann::json& document, const std::filesystem::path& baseFolder,
                            const CreativeAssets& assets);

// The terminal's progress line: a bar, videos done, frames and the time left (nothing known yet: "?").
std::string ProgressLine(size_t videosDone, size_t videos, int64_t framesDone, int64_t frames,
                         std::optional<double> secondsLeft, size_t width = 24);

// --creatives FILE: plans the file, renders every video with --jobs processes at once (each with a data folder of
// its own) and shows the progress; 1 when any shot is bad or any video fails, after the others are done.
int RunCreatives(const Options& options, const std::string& programPath, std::ostream& out);

} // namespace app
