#include "engine/render/RenderScaler.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderScaler;

constexpr double BUDGET = 1.0 / 55.0;

// Feeds `frames` frames of `seconds` each; how many of them changed the scale.
int Feed(RenderScaler& scaler, int frames, double seconds)
{
    int changes = 0;
    for (int frame = 0; frame < frames; ++frame)
        changes += scaler.Feed(seconds) ? 1 : 0;
    return changes;
}

TEST(RenderScalerTest, FramesInsideTheBudgetKeepFullScale)
{
    RenderScaler scaler(BUDGET);
    EXPECT_EQ(Feed(scaler, 600, 1.0 / 60.0), 0);
    EXPECT_EQ(scaler.Scale(), 1.0f);
}

TEST(RenderScalerTest, SlowFramesStepDownAsFarAsThePixelsNeed)
{
    struct Case
    {
        double seconds;
        float scale;
    };
    // Drawing cost follows the pixels: twice the budget asks for about 0.71 of each side, four times for a half.
    const Case cases[] = {{BUDGET * 1.1, 0.85f}, {BUDGET * 2.0, 0.6f}, {BUDGET * 4.0, 0.5f}, {BUDGET * 8.0, 0.34f}, {0.5, 0.25f}};
    for (const Case& c : cases) {
        RenderScaler scaler(BUDGET);
        EXPECT_EQ(Feed(scaler, RenderScaler::WINDOW, c.seconds), 1) << c.seconds;
        EXPECT_EQ(scaler.Scale(), c.scale) << c.seconds;
    }
}

TEST(RenderScalerTest, KeepsSteppingDownWhileFramesStaySlowAndStopsAtTheLastStep)
{
    RenderScaler scaler(BUDGET);
    Feed(scaler, 40 * RenderScaler::WINDOW, BUDGET * 1.5);
    EXPECT_EQ(scaler.Scale(), RenderScaler::STEPS.back());
}

TEST(RenderScalerTest, StallsAndHalfAWindowOfSlowFramesChangeNothing)
{
    RenderScaler scaler(BUDGET);
    EXPECT_EQ(Feed(scaler, 300, 2.0), 0) << "a level building or a hidden tab is not the drawing's cost";
    EXPECT_EQ(Feed(scaler, RenderScaler::WINDOW / 2 - 1, 0.1), 0);
    EXPECT_EQ(Feed(scaler, RenderScaler::WINDOW / 2 + 1, 1.0 / 60.0), 0) << "the median of a window is judged";
    EXPECT_EQ(scaler.Scale(), 1.0f);
}

TEST(RenderScalerTest, RoomToSpareStepsBackUpAndATooSlowTryWaitsTwiceAsLong)
{
    RenderScaler scaler(BUDGET);
    Feed(scaler, RenderScaler::WINDOW, BUDGET * 1.1);
    ASSERT_EQ(scaler.Scale(), 0.85f);
    // The first frames after a change settle the new targets and are not counted.
    const int settle = 5;
    const int patience = RenderScaler::PATIENCE * RenderScaler::WINDOW;
    EXPECT_EQ(Feed(scaler, settle + patience - 1, 1.0 / 60.0), 0);
    EXPECT_EQ(Feed(scaler, 1, 1.0 / 60.0), 1);
    EXPECT_EQ(scaler.Scale(), 1.0f);
    // Full scale is too slow again: back down at once, and the next try waits twice the windows.
    EXPECT_EQ(Feed(scaler, settle + RenderScaler::WINDOW, BUDGET * 1.1), 1);
    EXPECT_EQ(scaler.Scale(), 0.85f);
    EXPECT_EQ(Feed(scaler, settle + 2 * patience - 1, 1.0 / 60.0), 0);
    EXPECT_EQ(Feed(scaler, 1, 1.0 / 60.0), 1);
    EXPECT_EQ(scaler.Scale(), 1.0f);
}

TEST(RenderScalerTest, FramesJustInsideTheBudgetDoNotTryAStepUp)
{
    RenderScaler scaler(BUDGET);
    Feed(scaler, RenderScaler::WINDOW, BUDGET * 1.1);
    EXPECT_EQ(Feed(scaler, 100 * RenderScaler::WINDOW, BUDGET * 0.97), 0);
    EXPECT_EQ(scaler.Scale(), 0.85f);
}

} // namespace
