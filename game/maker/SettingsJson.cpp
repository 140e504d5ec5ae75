/*
 * Writes the settings text to disk and reports the outcome to the caller and the log.
 */
#include "game/maker/SettingsJson.h"

#include <fstream>

namespace Brackenfly::Scripts::Settings {

bool SettingsJson::WriteText(const std::string& text, const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::trunc);
    out << text << '\n';
    // Also catches a failed open, since the stream then stays in its failed state.
    if (!out) {
        engine::Log::Error("Build settings: cannot write {}", engine::Log::Printable(file.string()));
        return false;
    }
    engine::Log::Info("Brackenfly.json updated");
    return true;
}

} // namespace Brackenfly::Scripts::Settings
