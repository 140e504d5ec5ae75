/*
 * Finds a text asset by name. The name is checked first, then the resources folder under the asset
 * root is tried with .json and .txt in that order, and the first file that opens is returned
 * whole.
 */
#include "engine/platform/Resources.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}
} // namespace

bool Resources::IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // The explicit length 4 keeps the NUL in the set; read as a C string, the literal would end
    // before it.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::optional<std::string> Resources::LoadText(std::string_view name)
{
    if (!IsPlainName(name)) {
        Log::Warning("Resources: refused the name '{}': a resource name must be plain, without folders",
                     Log::Printable(name));
        return std::nullopt;
    }
    const std::filesystem::path folder = Assets::Root() / FOLDER;
    for (const char* extension : {".json", ".txt"})
        if (std::optional<std::string> text = ReadFile(folder / (std::string(name) + extension)))
            return text;
    return std::nullopt;
}

} // namespace engine
