#pragma once

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Brackenfly::Scripts::Settings {

// Reads and writes the build-settings text resource "Brackenfly".
class SettingsJson
{
public:
    SettingsJson() = delete;

    static constexpr const char* RESOURCE_NAME = "Brackenfly";

    // The file as a T. A missing file, or one that is not a JSON object of the right shape, is logged and reads
    // as a default T (every switch off).
    template <class T> static T Load();
    // The text of the file as a T, with the same rules as Load.
    template <class T> static T Parse(const std::string& text);
    // Writes `data` as the file's JSON text at `file` (the editor's copy among the resources).
    template <class T> static bool Save(const T& data, const std::filesystem::path& file);

private:
    static bool WriteText(const std::string& text, const std::filesystem::path& file);
};

template <class T> T SettingsJson::Load()
{
    const std::optional<std::string> text = engine::Resources::LoadText(RESOURCE_NAME);
    if (!text) {
        engine::Log::Warning("Build settings: resource {} not found; every switch is off", RESOURCE_NAME);
        return T{};
    }
    return Parse<T>(*text);
}

template <class T> T SettingsJson::Parse(const std::string& text)
{
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object())
            throw std::runtime_error("not a JSON object");
        return json.get<T>();
    } catch (const std::exception& failure) {
        engine::Log::Error("Build settings: resource {} is malformed ({}); every switch is off", RESOURCE_NAME,
                           engine::Log::Printable(failure.what()));
        return T{};
    }
}

template <class T> bool SettingsJson::Save(const T& data, const std::filesystem::path& file)
{
    const nlohmann::json json = data;
    return WriteText(json.dump(4), file);
}

} // namespace Brackenfly::Scripts::Settings
