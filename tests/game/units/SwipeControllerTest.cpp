/*
 * Feeds pointer and keyboard input to a SwipeController and checks the steering step it reports
 * for each frame. Events are queued first and take effect at the next frame, so a test always
 * queues, runs a frame and then reads. The keyboard tests add an SdlInput that turns held keys
 * into a dragging finger, which ends up in the same pointer path and follows the same sign rule.
 * The last test adds a panel to show when the arrows belong to the interface's focus and when they
 * steer.
 */
#include "UnitTestScene.h"

#include "engine/platform/Screen.h"
#include "engine/platform/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/units/SwipeController.h"

using namespace units_test;
using testing_support::SceneTestContext;

namespace {

class SwipeControllerTest : public UnitTest
{
protected:
    SwipeControllerTest()
    {
        // The size must be set before the component is added, because the controller reads the
        // width when it is created. With 1080, a move of 108 pixels is a step of 0.1.
        engine::Screen::SetSize(1080, 1920);
        swipe = &engine::GameObject::Create("Player").AddComponent<Unit::SwipeController>();
        context.Frame();
    }

    void Queue(engine::PointerPhase phase, glm::vec2 position) { engine::Input::QueuePointer(phase, position); }

    Unit::SwipeController* swipe = nullptr;
};

TEST_F(SwipeControllerTest, AStepIsTheHorizontalMoveSinceTheLastFrameOverTheScreenWidth)
{
    Queue(engine::PointerPhase::Down, {500, 900});
    context.Frame();
    EXPECT_TRUE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "the frame of the press";

    Queue(engine::PointerPhase::Move, {608, 700});
    context.Frame();
    // The step is the old position minus the new one, over the width: (500 - 608) / 1080 = -0.1.
    // The delta keeps the same order in pixels, so y gives 900 - 700 = 200.
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), -0.1f) << "a move to the right is a negative step";
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(-108, 200));

    Queue(engine::PointerPhase::Move, {500, 700});
    context.Frame();
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), 0.1f);

    // No event is queued here. The step must fall back to zero and not repeat the last move, while
    // the swipe goes on.
    context.Frame();
    EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "a held, motionless finger";
    EXPECT_TRUE(swipe->IsSwiping());

    Queue(engine::PointerPhase::Move, {300, 700});
    // The move of 200 pixels arrives in the same frame as the release. The release wins, so the
    // move is dropped and leaves no last step.
    Queue(engine::PointerPhase::Up, {300, 700});
    context.Frame();
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0.0f));
}

TEST_F(SwipeControllerTest, PressingAndReleasingInOneFrameLeavesNoStep)
{
    // All three events fall into one frame, so the 800 pixels between press and release must not
    // show up as a sudden jump.
    Queue(engine::PointerPhase::Down, {100, 100});
    Queue(engine::PointerPhase::Move, {900, 100});
    Queue(engine::PointerPhase::Up, {900, 100});
    context.Frame();
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    // Pointer moves without a press are no swipe either.
    Queue(engine::PointerPhase::Move, {200, 100});
    context.Frame();
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
}

TEST_F(SwipeControllerTest, TheScreenWidthIsReadWhenTheReaderIsCreated)
{
    engine::Screen::SetSize(540, 960);
    // Both controllers get the same pointer events. The 54 pixels are 54 / 540 = 0.1 for this one
    // and 54 / 1080 = 0.05 for the one made at the old width.
    auto& narrow = engine::GameObject::Create("Other").AddComponent<Unit::SwipeController>();
    context.Frame();
    Queue(engine::PointerPhase::Down, {100, 100});
    context.Frame();
    Queue(engine::PointerPhase::Move, {154, 100});
    context.Frame();
    EXPECT_FLOAT_EQ(narrow.SwipeStep(), -0.1f);
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), -0.05f) << "the first reader keeps the width it read";
}

// The keyboard's finger through the window's input path: arrows (or A and D) are a drag at the keyboard's speed.
class KeyboardSteeringTest : public SwipeControllerTest
{
protected:
    KeyboardSteeringTest()
    {
        engine::ViewMapping mapping;
        // With all three sizes equal, positions pass through one to one and no scaling or border
        // enters the expected steps.
        mapping.windowSize = mapping.drawableSize = mapping.viewSize = {1080, 1920};
        input.SetMapping(mapping);
    }

    // One game frame as the window runs it: keys first, then the keyboard drag's slide, then the frame.
    void KeyFrame()
    {
        // Must come before the frame: the slide made here is what the controller reads in that
        // same frame.
        input.Advance(SceneTestContext::FRAME);
        context.Frame();
    }

    engine::SdlInput input;
};

TEST_F(KeyboardSteeringTest, HeldArrowsDragSidewaysAndReleasingEndsTheSwipe)
{
    using engine::KeyboardKey;
    // The drag speed is compared with the step directly, so it is in screen widths per second, and
    // one frame at 60 per second gets a sixtieth of it.
    const float perFrame = engine::KeyboardPointer::DRAG_SPEED / 60.0f;
    struct Case
    {
        const char* name;
        std::vector<KeyboardKey> keys;
        float step;
    };
    // A drag to the right is a negative step, as with the mouse.
    const Case cases[] = {{"right", {KeyboardKey::Right}, -perFrame},
                          {"left", {KeyboardKey::Left}, perFrame},
                          {"both", {KeyboardKey::Left, KeyboardKey::Right}, 0.0f},
                          {"tap held", {KeyboardKey::Tap}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (KeyboardKey key : c.keys)
            input.OnKey(key, true);
        KeyFrame();
        EXPECT_TRUE(swipe->IsSwiping());
        EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "the frame of the press";
        for (int frame = 0; frame < 3; ++frame) {
            KeyFrame();
            EXPECT_NEAR(swipe->SwipeStep(), c.step, 1e-6f);
        }
        // Letting go of one of two keys keeps the finger down.
        for (KeyboardKey key : c.keys) {
            EXPECT_TRUE(swipe->IsSwiping());
            input.OnKey(key, false);
        }
        KeyFrame();
        EXPECT_FALSE(swipe->IsSwiping());
        EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    }
}

TEST_F(KeyboardSteeringTest, AMouseAlreadyDownStaysThePointerTheGameReads)
{
    // The mouse press is queued before the key, so it already owns the pointer. The held arrow
    // must neither move the position nor add a step.
    Queue(engine::PointerPhase::Down, {500, 900});
    input.OnKey(engine::KeyboardKey::Right, true);
    KeyFrame();
    KeyFrame();
    EXPECT_TRUE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec2(500, 900));
}

TEST_F(KeyboardSteeringTest, APauseLiftsTheKeyboardFingerAndHoldsBackNewKeys)
{
    input.OnKey(engine::KeyboardKey::Right, true);
    KeyFrame();
    // The right key is not released in this test. Holding back presses has to lift the finger on
    // its own, and the left key pressed afterwards must not put it down again.
    input.SetHoldingBackPresses(true);
    KeyFrame();
    EXPECT_FALSE(swipe->IsSwiping());
    input.OnKey(engine::KeyboardKey::Left, true);
    KeyFrame();
    EXPECT_FALSE(swipe->IsSwiping());
}

// A panel with two buttons side by side over the play area: while it is open and modal the arrows move its focus
// and never steer; closed (a run in play) they steer as before. A panel that is not modal leaves them steering.
TEST_F(KeyboardSteeringTest, ArrowsMoveTheFocusOfAnOpenPanelAndSteerOtherwise)
{
    auto& panel = engine::GameObject::Create<engine::RectTransform>("Panel");
    panel.AddComponent<engine::Canvas>();
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& scope = panel.AddComponent<engine::FocusScope>();
    engine::Button* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto& object =
            engine::GameObject::Create<engine::RectTransform>(i == 0 ? "Left" : "Right", &panel.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        // With anchors and pivot at zero the anchored position counts from the parent's corner, so
        // the buttons cover x from 200 to 500 and from 600 to 900, side by side without overlap.
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetPivot(glm::vec2(0.0f));
        rect.SetSizeDelta({300.0f, 150.0f});
        rect.SetAnchoredPosition({200.0f + 400.0f * static_cast<float>(i), 1400.0f});
        object.AddComponent<engine::Image>();
        buttons[i] = &object.AddComponent<engine::Button>();
    }
    // One counter serves both buttons, so the final check sees a click on either of them.
    int clicks = 0;
    for (engine::Button* button : buttons)
        button->OnClick += [&] { ++clicks; };

    struct Case
    {
        const char* name;
        bool open;
        bool modal;
        bool steers;
    };
    const Case cases[] = {{"open panel", true, true, false},
                          {"panel not modal", true, false, true},
                          {"closed panel, a run in play", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.SetInteractable(c.open);
        scope.SetModal(c.modal);
        // Lets the focus code see the new flags before the first key is pressed; the check that
        // follows reads the result of this frame.
        KeyFrame();
        EXPECT_EQ(engine::Input::SidewaysKeysNavigate(), c.open && c.modal);
        // Two separate presses, each released again, because the first only makes the focus
        // visible and the second moves it to the right button.
        for (int press = 0; press < 2; ++press) {
            input.OnKey(engine::KeyboardKey::Right, true);
            KeyFrame();
            KeyFrame();
            EXPECT_EQ(swipe->IsSwiping(), c.steers);
            input.OnKey(engine::KeyboardKey::Right, false);
            KeyFrame();
        }
        EXPECT_FALSE(swipe->IsSwiping());
        engine::FocusSystem& focus = engine::FocusSystem::Get();
        if (c.open && c.modal) {
            EXPECT_EQ(focus.Focused(), buttons[1]) << "the first arrow shows the focus, the second moves it";
        }
        // Enter never steers: it presses the focused button of an open panel, modal or not, and nothing else.
        const int before = clicks;
        input.OnNavigationKey(engine::NavigationKey::Submit);
        KeyFrame();
        EXPECT_FALSE(swipe->IsSwiping());
        EXPECT_EQ(clicks - before, c.open ? 1 : 0);
    }
}

} // namespace
