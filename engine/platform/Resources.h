#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text assets by plain name from assets/resources/: "Brackenfly" reads resources/Brackenfly.json, else
// resources/Brackenfly.txt.
class Resources
{
public:
    // The text, or nothing when neither file exists. A name that could leave the folder (empty, "..", a slash,
    // a backslash, a drive or NUL) is refused with a warning and reads as nothing.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool IsPlainName(std::string_view name);

    static constexpr const char* FOLDER = "resources";
};

} // namespace engine
