/*
 * Checks a button that reports presses with a haptic and appears or disappears by scaling. An
 * animated hide swells to 1.25 at 0.25 s and shrinks to 0 at 0.5 s, but presses are refused from
 * the call on. A new toggle takes over from the current scale, and an immediate one sets the scale
 * within the call.
 */
#include "support/FlowTestScene.h"

#include "game/widgets/MyButton.h"

using namespace flow_test;

namespace {

// Centre of the button, which covers (100, 100) to (300, 200).
constexpr glm::vec2 ON_BUTTON{200.0f, 150.0f};

class MyButtonTest : public FlowTest
{
protected:
    MyButtonTest() : canvas(MakeCanvas("Canvas"))
    {
        engine::GameObject& object = MakeButtonObject("Button", canvas, {100.0f, 100.0f}, {200.0f, 100.0f});
        button = &object.AddComponent<UI::MyButton>();
        context.Frame();
    }

    float Scale() const { return button->GetTransform().LocalScale().x; }

    engine::Canvas& canvas;
    UI::MyButton* button = nullptr;
};

TEST_F(MyButtonTest, PressesCountOnlyWhileInteractable)
{
    struct Case
    {
        bool interactable;
        int clicks;
        int haptics;
        engine::Color color;
    };
    const Case cases[] = {
        {true, 1, 1, {1.0f, 1.0f, 1.0f, 1.0f}},
        {false, 0, 0, {0.5f, 0.5f, 0.5f, 1.0f}},
    };
    int totalHaptics = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interactable ? "interactable" : "not interactable");
        EventCounter clicks(button->OnClick);
        button->SetInteractable(c.interactable);
        Tap(ON_BUTTON);
        context.Frame();
        totalHaptics += c.haptics;
        EXPECT_EQ(clicks.Value(), c.clicks);
        EXPECT_EQ(HapticCount("LightImpact"), totalHaptics);
        EXPECT_EQ(button->GetComponent<engine::Image>()->GetColor(), c.color);
    }
}

TEST_F(MyButtonTest, HideSwellsThenShrinksAndRefusesPressesAtOnce)
{
    button->Hide(false);
    EXPECT_FALSE(button->Interactable());
    EventCounter clicks(button->OnClick);
    engine::Input::QueuePointer(engine::PointerPhase::Down, ON_BUTTON);
    // The press is made while the button is still swelling, so it is refused by its state and not
    // missed because the button has shrunk away.
    context.Frames(7);
    engine::Input::QueuePointer(engine::PointerPhase::Up, ON_BUTTON);
    context.Frames(8); // 0.25 s
    EXPECT_NEAR(Scale(), 1.25f, 1e-3f);
    EXPECT_EQ(clicks.Value(), 0);
    context.Frames(15); // 0.5 s
    EXPECT_NEAR(Scale(), 0.0f, 1e-3f);
    context.Frames(5);
    EXPECT_NEAR(Scale(), 0.0f, 1e-6f);
}

TEST_F(MyButtonTest, SecondToggleReplacesTheRunningOneFromTheCurrentScale)
{
    button->Hide(false);
    // 0.35 s, which leaves the hide 0.15 s to run when the show replaces it.
    context.Frames(21); // past the swell, shrinking
    const float midway = Scale();
    ASSERT_LT(midway, 1.25f);
    ASSERT_GT(midway, 0.0f);
    button->Show(false);
    EXPECT_TRUE(button->Interactable());
    context.Frame();
    EXPECT_GT(Scale(), midway) << "the new swell starts from where the hide left off";
    context.Frames(29);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    // Far beyond the time the old hide had left, so a surviving one would have pulled the scale
    // down.
    context.Frames(20);
    EXPECT_NEAR(Scale(), 1.0f, 1e-6f) << "the killed hide must not take over again";
}

TEST_F(MyButtonTest, ImmediateToggleSetsTheScaleAtOnce)
{
    button->Hide(true);
    EXPECT_EQ(Scale(), 0.0f);
    button->Show(true);
    EXPECT_EQ(Scale(), 1.0f);
}

} // namespace
