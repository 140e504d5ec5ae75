/*
 * Checks the process-wide screen size, pixel density and sleep setting without a real display. A
 * SceneTestContext is built first in each test, because the values are static and building a
 * context is what puts them back to their defaults.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ScreenTest, StartsAsTheHeadlessPortraitScreen)
{
    testing_support::SceneTestContext context;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SYSTEM_SETTING);
    EXPECT_GT(Screen::Dpi(), 0.0f);
}

TEST(ScreenTest, SizesBelowOnePixelKeepTheLastRealSize)
{
    testing_support::SceneTestContext context;
    Screen::SetSize(800, 600);
    // One bad side rejects the whole pair: {0, 600} must not change the width or the height, so
    // 800x600 survives the three calls.
    for (auto [width, height] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{-1, -1}})
        Screen::SetSize(width, height);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    Screen::SetDpi(0.0f);
    EXPECT_EQ(Screen::Dpi(), Screen::DEFAULT_DPI);
}

TEST(ScreenTest, ANewRuntimeRestoresTheDefaults)
{
    {
        // The inner scope destroys this context before the next one is built, so the second block
        // sees a fresh start.
        testing_support::SceneTestContext context;
        Screen::SetSize(640, 480);
        Screen::SetDpi(200.0f);
        Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
        EXPECT_EQ(Screen::SleepTimeout(), Screen::NEVER_SLEEP);
    }
    testing_support::SceneTestContext context;
    EXPECT_EQ(Screen::Width(), Screen::HEADLESS_WIDTH);
    EXPECT_EQ(Screen::Height(), Screen::HEADLESS_HEIGHT);
    EXPECT_EQ(Screen::Dpi(), Screen::DEFAULT_DPI);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SYSTEM_SETTING);
}

} // namespace
