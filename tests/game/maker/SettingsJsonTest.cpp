/*
 * Checks how the build settings are read from a JSON resource, with each absent or unreadable
 * switch counting as off. Every case writes its own small resource folder, makes it the asset
 * root, loads the settings and compares the three switches and the expected log message.
 */
#include "support/FlowTestScene.h"

#include "engine/assets/Assets.h"
#include "game/maker/SettingsData.h"
#include "game/maker/SettingsJson.h"

#include <filesystem>
#include <fstream>
#include <optional>

using Brackenfly::Scripts::Settings::SettingsData;
using Brackenfly::Scripts::Settings::SettingsJson;

namespace {

class SettingsJsonTest : public flow_test::FlowTest
{
};

TEST_F(SettingsJsonTest, MissingKeysFilesAndMalformedTextReadAsSwitchesOff)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> text; // none: no settings file at all
        bool devPanel, policies, rateUs;
        const char* logged;
    };
    // A missing key turns off just its own switch, so RateUs stays on in the second case. Text
    // that cannot be parsed, or that is valid JSON but not an object, turns off all three.
    const Case cases[] = {
        {"shipped", R"({"DevPanel": false, "Policies": true, "RateUs": true})", false, true, true, nullptr},
        {"missing key", R"({"RateUs": true})", false, false, true, nullptr},
        {"missing file", std::nullopt, false, false, false, "warning: Build settings: resource Brackenfly not found"},
        {"malformed", R"({"Policies": tru)", false, false, false,
         "error: Build settings: resource Brackenfly is malformed"},
        {"not an object", "[true]", false, false, false, "error: Build settings: resource Brackenfly is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path root = testing_support::TempPath(std::string("settings-") + c.name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources");
        // Without text the resources folder exists but stays empty, which gives the missing-file
        // case.
        if (c.text)
            std::ofstream(root / "resources" / "Brackenfly.json") << *c.text;
        // The root has to be switched before Load, which looks the resource up beneath it.
        engine::Assets::SetRoot(root);
        const SettingsData data = SettingsJson::Load<SettingsData>();
        EXPECT_EQ(data.DevPanel, c.devPanel);
        EXPECT_EQ(data.Policies, c.policies);
        EXPECT_EQ(data.RateUs, c.rateUs);
        if (c.logged) {
            EXPECT_TRUE(context.LogContains(c.logged));
        }
        std::filesystem::remove_all(root);
    }
}

} // namespace
