/*
 * Pins down how the vibration setting maps to the integer preference "Vibration", both when it is
 * read and when it is written.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Prefs.h"
#include "game/services/Settings.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Prefs;
using Infrastructure::Settings;

namespace {

TEST(SettingsTest, VibrationIsOnOnlyForAStoredOneOrAMissingKey)
{
    const std::vector<std::pair<std::optional<int>, bool>> cases = {
        {std::nullopt, true}, {1, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        // Built inside the loop so that no case shares a context with the one before it.
        testing_support::SceneTestContext context;
        if (stored)
            Prefs::SetInt("Vibration", *stored);
        EXPECT_EQ(Settings::VibrationEnabled(), expected) << "stored " << stored.value_or(-999);
    }
}

TEST(SettingsTest, VibrationIsWrittenAsOneOrZeroAndReadBackWithoutCaching)
{
    testing_support::SceneTestContext context;
    Settings::SetVibrationEnabled(false);
    // The fallback 99 is neither 0 nor 1, so a key that was not written fails here.
    EXPECT_EQ(Prefs::GetInt("Vibration", 99), 0);
    EXPECT_FALSE(Settings::VibrationEnabled());

    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(Prefs::GetInt("Vibration", 99), 1);
    EXPECT_TRUE(Settings::VibrationEnabled());

    // Changes the store without the setter: a value remembered from the call above would still
    // read as true.
    Prefs::SetInt("Vibration", 0);
    EXPECT_FALSE(Settings::VibrationEnabled()) << "every read goes to the store";
}

} // namespace
