/*
 * Samples the tutorial hand's animation at chosen moments. Static calls start, pause, restart or
 * stop the cycle on the scene's hand, and the tests then run simulated time and read its position,
 * opacity and scale. A cycle fades in, waits, presses a number of times, fades out and loops, and
 * a variant glides to the target before pressing. The sample times follow from the step lengths
 * and mostly sit a little off the boundaries, so that frame rounding does not decide a result.
 */
#include "../units/UnitTestScene.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/panels/HandUI.h"

using namespace units_test;

namespace {

// The hand prefab on a screen canvas, and a target point elsewhere on it.
constexpr const char* SCENE = R"([{"name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [
        {"name": "Hand", "prefab": "prefabs/ui/TutorialHand.json"},
        {"name": "Target", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0.2],
            "_anchorMax": [0.5, 0.2], "_anchoredPosition": [0, 0], "_sizeDelta": [10, 10]}]}]}])";

class HandUITest : public UnitTest
{
protected:
    // Finds the parts by their path under the canvas, the first root. The last frame lets the hand
    // start before a test makes a static call.
    HandUITest()
    {
        engine::Transform& canvas = Build(SCENE)[0]->GetTransform();
        hand = canvas.Find("Hand")->GetGameObject().GetComponent<UI::HandUI>();
        handGroup = hand->GetGameObject().GetComponent<engine::CanvasGroup>();
        tapGroup = canvas.Find("Hand/TapMark")->GetGameObject().GetComponent<engine::CanvasGroup>();
        image = canvas.Find("Hand/HandImage");
        target = canvas.Find("Target");
        context.Frame();
    }

    float HandAlpha() const { return handGroup->Alpha(); }
    float TapAlpha() const { return tapGroup->Alpha(); }
    float ImageScale() const { return image->LocalScale().x; }

    UI::HandUI* hand = nullptr;
    engine::CanvasGroup* handGroup = nullptr;
    engine::CanvasGroup* tapGroup = nullptr;
    engine::Transform* image = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(HandUITest, OneCycleLastsTheSumOfItsSteps)
{
    struct Case
    {
        int taps;
        float seconds;
    };
    // Fade in 0.3, wait 0.35, 1.1 per press, fade out 0.3, wait 0.1, wait 0.1 before the loop.
    const Case cases[] = {{0, 1.15f}, {1, 2.25f}, {50, 56.15f}};
    // The fixed steps add up to 1.15 s. One press makes 2.25 s, and fifty make 1.15 + 55 = 56.15
    // s.
    for (const Case& c : cases) {
        // Ends the previous case's cycle, so the duration read belongs to the new one.
        UI::HandUI::Stop();
        UI::HandUI::TapAtTarget(*target, c.taps);
        EXPECT_NEAR(hand->HandSequence().Duration(), c.seconds, 1e-4) << c.taps << " presses";
    }
}

TEST_F(HandUITest, ACyclePressesAtTheTargetAndStartsOver)
{
    UI::HandUI::TapAtTarget(*target, 1);
    // Just past the 0.3 s fade-in and well inside the wait, which lasts until 0.65 s.
    context.RunSeconds(0.32);
    EXPECT_EQ(hand->GetTransform().Position(), target->Position()) << "warped at once";
    EXPECT_FLOAT_EQ(HandAlpha(), 1.0f) << "faded in after 0.3 s";
    EXPECT_FLOAT_EQ(ImageScale(), 1.0f) << "waiting before the press";
    context.RunSeconds(0.8); // 1.12 s: shrunk, tap mark showing
    EXPECT_FLOAT_EQ(ImageScale(), 0.7f);
    EXPECT_FLOAT_EQ(TapAlpha(), 1.0f);
    context.RunSeconds(0.58); // 1.70 s: regrown, mark gone
    EXPECT_FLOAT_EQ(ImageScale(), 1.0f);
    EXPECT_FLOAT_EQ(TapAlpha(), 0.0f);
    // The press ends at 1.75 s and the fade-out at 2.05 s.
    context.RunSeconds(0.4); // 2.10 s: faded out
    EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
    // One cycle is 2.25 s long, so this is 0.15 s into the next, halfway through its fade-in.
    context.RunSeconds(0.3); // 2.40 s: the second cycle is fading in again
    EXPECT_GT(HandAlpha(), 0.0f);
    EXPECT_LT(HandAlpha(), 1.0f);
}

TEST_F(HandUITest, StopMidPressLeavesTheScaleAndFadesOut)
{
    UI::HandUI::TapAtTarget(*target, 50);
    // The first press begins at 0.65 s, so this stops 0.2 s into it, while the image is still
    // shrinking.
    context.RunSeconds(0.85);
    const float scale = ImageScale();
    // Both bounds must hold first. At 1.0 or 0.7 the image might be resting, and an unchanged
    // scale would prove nothing.
    ASSERT_LT(scale, 1.0f);
    ASSERT_GT(scale, 0.7f);
    UI::HandUI::Stop();
    EXPECT_FALSE(hand->HandSequence().IsActive());
    context.RunSeconds(0.26);
    EXPECT_FLOAT_EQ(ImageScale(), scale);
    EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(TapAlpha(), 0.0f);
}

TEST_F(HandUITest, PauseHoldsTheCycleAndRestartReplaysItFromTheTop)
{
    UI::HandUI::TapAtTarget(*target, 50);
    context.RunSeconds(1.0);
    UI::HandUI::Pause();
    // Time for the pause's own fade-out to finish, while the cycle itself stands still.
    context.RunSeconds(0.3);
    EXPECT_FALSE(hand->HandSequence().IsPlaying());
    EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
    const float held = hand->HandSequence().Elapsed();
    context.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(hand->HandSequence().Elapsed(), held);

    // Moved away on purpose: the hand already sat on the target, so only a replayed jump can bring
    // it back there.
    hand->GetTransform().SetPosition(glm::vec3(0.0f));
    UI::HandUI::Restart();
    context.Frame();
    EXPECT_EQ(hand->GetTransform().Position(), target->Position()) << "the jump to the target replays";
    EXPECT_LT(HandAlpha(), 0.2f) << "from transparent";
    context.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(HandAlpha(), 1.0f);
}

TEST_F(HandUITest, ARestartBeforeThePauseHasFadedOutKeepsTheHandPressingInSight)
{
    // The pause's fade-out is still running at these delays. If it outlived the restart, it would
    // hide the hand again.
    for (double afterPause : {0.0, 0.1, 0.2}) {
        UI::HandUI::Stop();
        UI::HandUI::TapAtTarget(*target, 50);
        context.RunSeconds(1.0);
        UI::HandUI::Pause();
        context.RunSeconds(afterPause);
        UI::HandUI::Restart();
        // Half a second after the restart the 0.3 s fade-in is over, so the hand must be fully
        // visible.
        context.RunSeconds(0.5);
        EXPECT_TRUE(hand->HandSequence().IsPlaying()) << afterPause;
        EXPECT_FLOAT_EQ(HandAlpha(), 1.0f) << afterPause;
    }
}

TEST_F(HandUITest, ANewCycleReplacesTheOldOneEvenWithoutAStop)
{
    engine::Transform& elsewhere = engine::GameObject::Create("Elsewhere").GetTransform();
    elsewhere.SetPosition(target->Position() + glm::vec3(300, 400, 0));
    // A short cycle at the other point, replaced mid-way without a stop: its loop must not pull the hand back.
    UI::HandUI::TapAtTarget(elsewhere, 0);
    context.RunSeconds(0.5);
    UI::HandUI::TapAtTarget(*target, 50);
    // Half of the 0.3 s fade-in. Out-quad gives 1 - (1 - 0.5)² = 0.75, and the tolerance covers
    // frame rounding.
    context.RunSeconds(0.15);
    EXPECT_NEAR(HandAlpha(), 0.75f, 0.03f) << "halfway through its own out-quad fade-in, from transparent";
    // The replaced cycle would have looped 0.65 s after the switch and every 1.15 s after that, so
    // these three seconds cover several chances for it to interfere. The new one is still pressing
    // throughout, hence full opacity.
    for (int second = 0; second < 3; ++second) {
        context.RunSeconds(1.0);
        EXPECT_EQ(hand->GetTransform().Position(), target->Position()) << "after " << second + 1 << " s";
        EXPECT_FLOAT_EQ(HandAlpha(), 1.0f);
    }
}

TEST_F(HandUITest, TheGlideLeavesTheStartAfterTheShowAndEasesOutToTheTarget)
{
    // The start is 600 units from the target, so the tolerance of 600 * 0.03 below allows 18
    // units.
    engine::Transform& start = engine::GameObject::Create("Start").GetTransform();
    start.SetPosition(target->Position() + glm::vec3(0, 600, 0));
    UI::HandUI::MoveToTargetAndTap(start, *target, 1);
    // Fade in 0.3 s and wait 0.35 s, then 0.7 s of out-quad glide: three quarters of the way at its middle.
    const struct
    {
        double at;
        float share;
    } marks[] = {{0.6, 0.0f}, {1.0, 0.75f}, {1.4, 1.0f}, {2.0, 1.0f}};
    double now = 0.0;
    for (const auto& mark : marks) {
        // RunSeconds takes a length, not a point in time, so only the difference from the last
        // mark is run.
        context.RunSeconds(mark.at - now);
        now = mark.at;
        const glm::vec3 expected = start.Position() + (target->Position() - start.Position()) * mark.share;
        EXPECT_NEAR(glm::distance(hand->GetTransform().Position(), expected), 0.0f, 600.0f * 0.03f)
            << "at " << mark.at << " s";
    }
}

TEST_F(HandUITest, ASceneWithoutAHandIgnoresTheCalls)
{
    // The fixture's pointers to the hand and its parts dangle from here on, so the rest uses
    // static calls and the target alone.
    engine::Object::DestroyImmediate(&hand->GetGameObject());
    UI::HandUI::TapAtTarget(*target, 3);
    UI::HandUI::Pause();
    UI::HandUI::Restart();
    UI::HandUI::Stop();
    // A frame afterwards shows that none of the calls left something running that needs the hand.
    context.Frame();
    EXPECT_EQ(UI::HandUI::Instance(), nullptr);
}

} // namespace
