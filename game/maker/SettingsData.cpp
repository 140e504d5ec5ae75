/*
 * Converts the build settings to and from JSON through the from_json and to_json functions that
 * nlohmann finds by name. A missing key leaves the field as it was, which for a fresh SettingsData
 * is its default.
 */
#include "game/maker/SettingsData.h"

namespace Brackenfly::Scripts::Settings {

namespace {
void ReadSwitch(const nlohmann::json& json, const char* key, bool& field)
{
    if (json.contains(key))
        field = json.at(key).get<bool>();
}

void ReadTable(const nlohmann::json& json, const char* key, nlohmann::json& field)
{
    // A value that is not an object is ignored rather than thrown on, unlike a bad switch.
    if (json.contains(key) && json.at(key).is_object())
        field = json.at(key);
}
} // namespace

void from_json(const nlohmann::json& json, SettingsData& data)
{
    ReadSwitch(json, "DevPanel", data.DevPanel);
    ReadSwitch(json, "Policies", data.Policies);
    ReadSwitch(json, "RateUs", data.RateUs);
    ReadTable(json, "Android", data.Android);
    ReadTable(json, "IOS", data.IOS);
    ReadTable(json, "WebGL", data.WebGL);
}

void to_json(nlohmann::json& json, const SettingsData& data)
{
    json = {{"DevPanel", data.DevPanel}, {"Policies", data.Policies}, {"RateUs", data.RateUs},
            {"Android", data.Android},   {"IOS", data.IOS},           {"WebGL", data.WebGL}};
}

} // namespace Brackenfly::Scripts::Settings
