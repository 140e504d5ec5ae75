/*
 * Tests the tap-to-play prompt on a live scene: taps go through the input queue, frames are run,
 * and the completion event, the haptic trace and the canvas group's alpha show what the prompt
 * did. The fixture builds one prompt that hides itself on completion, and each test calls Init
 * before it shows or taps it. The tests share no state, as each gets its own fixture.
 */
#include "support/FlowTestScene.h"

#include "game/widgets/ActionToPlay.h"

using namespace flow_test;

namespace {

// The centre of the fixture's prompt: its 400 x 100 rectangle starts at (340, 400), so the middle
// is (340 + 200, 400 + 50).
constexpr glm::vec2 ON_PROMPT{540.0f, 450.0f};
constexpr glm::vec2 OFF_PROMPT{540.0f, 1500.0f};

class ActionToPlayTest : public FlowTest
{
protected:
    ActionToPlayTest() : canvas(MakeCanvas("Canvas"))
    {
        engine::GameObject& object = MakeButtonObject("Prompt", canvas, {340.0f, 400.0f}, {400.0f, 100.0f});
        object.AddComponent<engine::CanvasGroup>();
        prompt = &object.AddComponent<UI::ActionToPlay>();
        // The listener hides the prompt at once, as the scene UI does.
        prompt->OnComplete += [this] { prompt->HideView(); };
        context.Frame();
    }

    engine::Canvas& canvas;
    UI::ActionToPlay* prompt = nullptr;
};

TEST_F(ActionToPlayTest, TapsStartTheGameWhereTheControlAllows)
{
    struct Case
    {
        const char* name;
        bool blockedControl;
        glm::vec2 tap;
        int completions;
        int haptics;
    };
    const Case cases[] = {
        {"anywhere: tap outside the prompt", false, OFF_PROMPT, 1, 0},
        {"anywhere: tap on the prompt", false, ON_PROMPT, 1, 0},
        {"blocked: tap outside the prompt", true, OFF_PROMPT, 0, 0},
        {"blocked: tap on the prompt", true, ON_PROMPT, 1, 1},
    };
    // The trace keeps the haptics of earlier cases, so the expected count runs on across the
    // table: 0, 0, 0, then 1.
    int totalHaptics = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt->Init(c.blockedControl, 0.5f);
        EXPECT_EQ(prompt->GetComponent<engine::Button>()->Interactable(), c.blockedControl);
        prompt->ShowView();
        EventCounter completions(prompt->OnComplete);
        // Two taps but at most one completion: the listener hides the prompt on the first, and a
        // hidden prompt must not complete again.
        Tap(c.tap);
        Tap(c.tap);
        context.Frame();
        totalHaptics += c.haptics;
        EXPECT_EQ(completions.Value(), c.completions);
        EXPECT_EQ(HapticCount("LightImpact"), totalHaptics);
        prompt->HideView();
        // Longer than the 0.5 s given to Init, so this case's fade is over before the next Init.
        context.RunSeconds(0.6);
    }
}

TEST_F(ActionToPlayTest, TapBeforeTheViewIsShownDoesNothing)
{
    prompt->Init(false, 0.5f);
    EventCounter completions(prompt->OnComplete);
    Tap(ON_PROMPT);
    EXPECT_EQ(completions.Value(), 0);
}

TEST_F(ActionToPlayTest, HideViewFadesOutThenSwitchesTheObjectOff)
{
    prompt->Init(false, 0.5f);
    prompt->ShowView();
    context.Frame();
    auto* group = prompt->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 1.0f);
    prompt->HideView();
    EXPECT_FALSE(prompt->IsWaiting());
    // The fade must be partway after 15 frames and finished after 31 in all.
    context.Frames(15);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(prompt->GetGameObject().ActiveSelf());
    context.Frames(16);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(prompt->GetGameObject().ActiveSelf());
}

TEST_F(ActionToPlayTest, ASuspendedPromptFadesOutOfSightIgnoresTapsAndComesBackWhenResumed)
{
    prompt->Init(false, 0.5f);
    prompt->ShowView();
    context.Frame();
    auto* group = prompt->GetComponent<engine::CanvasGroup>();
    EventCounter completions(prompt->OnComplete);
    prompt->SetSuspended(true);
    context.RunSeconds(UI::ActionToPlay::SUSPEND_FADE + 0.05);
    EXPECT_EQ(group->Alpha(), 0.0f) << "not drawn under the panel";
    Tap(OFF_PROMPT);
    context.Frame();
    EXPECT_EQ(completions.Value(), 0);
    // A suspended prompt goes on waiting, so the same tap completes it after resuming.
    EXPECT_TRUE(prompt->IsWaiting());

    prompt->SetSuspended(false);
    context.RunSeconds(UI::ActionToPlay::SUSPEND_FADE + 0.05);
    EXPECT_EQ(group->Alpha(), 1.0f);
    Tap(OFF_PROMPT);
    context.Frame();
    EXPECT_EQ(completions.Value(), 1);
}

} // namespace
