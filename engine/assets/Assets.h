#pragma once

#include "engine/core/Reflection.h"

#include <filesystem>
#include <string>

namespace engine {

// The asset folder and raw file access. Paths given to the engine are relative to it ("prefabs/Player.json").
class Assets
{
public:
    // The folder holding scenes/, prefabs/, levels/, ...; defaults to the source tree's assets/.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Resolve(const std::string& relativePath);
    static bool Exists(const std::string& relativePath);

    // Reads and parses a JSON file; AssetError names the file and the reason (with line and column for syntax).
    static Json ReadJson(const std::string& relativePath);
    static std::string ReadText(const std::string& relativePath);
    // Parses JSON text that came from `file` (used by loaders that read off the main thread). Arrays and objects
    // nested deeper than MAX_JSON_DEPTH are refused.
    static constexpr int MAX_JSON_DEPTH = 100;
    static Json ParseJson(const std::string& text, const std::string& file);
};

} // namespace engine
