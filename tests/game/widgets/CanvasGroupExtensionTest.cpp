/*
 * Checks the helpers that fade a canvas group in and out after an optional delay. Input is handled
 * differently in each direction: a show grants it when the fade has ended, a hide takes it away
 * when the fade starts. The finishing callback runs at the end of the fade, and a new fade on the
 * same group discards the one still running together with its callback. Negative times are refused
 * with an error naming the argument.
 */
#include "support/FlowTestScene.h"

#include "game/widgets/CanvasGroupExtension.h"

using namespace flow_test;
using Extensions::ArgumentError;
using Extensions::CanvasGroupExtension;

namespace {

class CanvasGroupExtensionTest : public FlowTest
{
protected:
    CanvasGroupExtensionTest() : group(MakeCanvas("Canvas").GetGameObject().AddComponent<engine::CanvasGroup>()) {}

    void ExpectInput(bool enabled) const
    {
        EXPECT_EQ(group.Interactable(), enabled);
        EXPECT_EQ(group.BlocksRaycasts(), enabled);
    }

    engine::CanvasGroup& group;
};

TEST_F(CanvasGroupExtensionTest, NegativeArgumentsAreRejectedBeforeAnythingChanges)
{
    struct Case
    {
        bool show;
        float duration;
        float delay;
        const char* paramName;
    };
    // The last case has both arguments negative and expects "duration", so that one is checked
    // first.
    const Case cases[] = {
        {true, -1.0f, 0.0f, "duration"}, {true, 0.0f, -1.0f, "delay"},     {false, -0.5f, 0.0f, "duration"},
        {false, 0.0f, -0.5f, "delay"},   {true, -1.0f, -1.0f, "duration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.show ? "Show " : "Hide ") + c.paramName);
        // A state neither helper ends in: opacity is between 0 and 1 and the two input flags
        // differ, so even a partial change shows.
        CanvasGroupExtension::Set(group, 0.4f, true, false);
        bool called = false;
        try {
            if (c.show)
                CanvasGroupExtension::Show(group, c.duration, c.delay, [&] { called = true; });
            else
                CanvasGroupExtension::Hide(group, c.duration, c.delay, [&] { called = true; });
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_STREQ(error.what(), "Value cannot be negative");
            EXPECT_EQ(error.ParamName(), c.paramName);
        }
        // Gives a fade started before the error time to show itself.
        context.Frames(3);
        EXPECT_FLOAT_EQ(group.Alpha(), 0.4f);
        EXPECT_TRUE(group.Interactable());
        EXPECT_FALSE(group.BlocksRaycasts());
        EXPECT_FALSE(called);
    }
}

TEST_F(CanvasGroupExtensionTest, ZeroDurationLandsOnTheNextTweenStepNotInTheCall)
{
    CanvasGroupExtension::Set(group, 0.0f, false, false);
    int calls = 0;
    CanvasGroupExtension::Show(group, 0.0f, 0.0f, [&] { ++calls; });
    // Even with no delay and no duration the call itself changes nothing; opacity, input and
    // callback arrive together on the next frame.
    EXPECT_EQ(group.Alpha(), 0.0f);
    ExpectInput(false);
    EXPECT_EQ(calls, 0);
    context.Frame();
    EXPECT_EQ(group.Alpha(), 1.0f);
    ExpectInput(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(CanvasGroupExtension::IsActive(group));
}

TEST_F(CanvasGroupExtensionTest, DelayedHideKeepsInputUntilTheFadeStarts)
{
    CanvasGroupExtension::Set(group, 1.0f, true, true);
    bool done = false;
    CanvasGroupExtension::Hide(group, 0.5f, 1.0f, [&] { done = true; });
    // 59 frames stop just short of the 1 s delay, 61 are just into the fade, and 91, about 1.517
    // s, are past its end at 1.5 s.
    context.Frames(59);
    ExpectInput(true);
    EXPECT_EQ(group.Alpha(), 1.0f);
    context.Frames(2);
    ExpectInput(false);
    EXPECT_LT(group.Alpha(), 1.0f);
    EXPECT_FALSE(done);
    context.Frames(30);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_TRUE(done);
}

TEST_F(CanvasGroupExtensionTest, DelayedShowTakesInputOnlyOnceTheFadeHasEnded)
{
    CanvasGroupExtension::Set(group, 0.0f, false, false);
    CanvasGroupExtension::Show(group, 0.5f, 0.5f);
    context.Frames(45); // 0.75 s: halfway through the fade
    EXPECT_GT(group.Alpha(), 0.0f);
    ExpectInput(false);
    context.Frames(16);
    EXPECT_EQ(group.Alpha(), 1.0f);
    ExpectInput(true);
}

TEST_F(CanvasGroupExtensionTest, ANewFadeKillsTheRunningOne)
{
    CanvasGroupExtension::Set(group, 1.0f, true, true);
    bool hidden = false;
    CanvasGroupExtension::Hide(group, 0.5f, 0.0f, [&] { hidden = true; });
    context.Frames(10);
    CanvasGroupExtension::Show(group, 0.0f, 0.0f);
    // About 0.83 s after the hide began, well past its 0.5 s, so a surviving one would have
    // finished and called back.
    context.Frames(40);
    EXPECT_EQ(group.Alpha(), 1.0f);
    ExpectInput(true);
    EXPECT_FALSE(hidden);
}

TEST(CanvasGroupExtensionIsActive, ReadsOpaqueWithinFloatRounding)
{
    testing_support::SceneTestContext context;
    engine::CanvasGroup& group = engine::GameObject::Create("Group").AddComponent<engine::CanvasGroup>();
    // 0.9999999f is stored slightly below 1, so an exact comparison would reject it, while 0.999
    // is a real difference.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.9999999f, true}, {0.999f, false}, {0.0f, false}};
    for (const auto& [alpha, active] : cases) {
        group.SetAlpha(alpha);
        EXPECT_EQ(CanvasGroupExtension::IsActive(group), active) << alpha;
    }
}

} // namespace
