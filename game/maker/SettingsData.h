#pragma once

#include <nlohmann/json.hpp>

namespace Brackenfly::Scripts::Settings {

// The build-settings file: switches of the optional maker features. A missing key reads as off. The
// per-platform SDK tables of the file belong to the build tooling and are kept only as text.
struct SettingsData
{
    bool DevPanel = false;
    bool Policies = false;
    bool RateUs = false;
    nlohmann::json Android = nlohmann::json::object();
    nlohmann::json IOS = nlohmann::json::object();
    nlohmann::json WebGL = nlohmann::json::object();
};

// Throws nlohmann::json::exception when a switch is not a boolean.
void from_json(const nlohmann::json& json, SettingsData& data);
void to_json(nlohmann::json& json, const SettingsData& data);

} // namespace Brackenfly::Scripts::Settings
