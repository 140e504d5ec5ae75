/*
 * Feeds pointer events, directly or through the keyboard's simulated finger, into the input system
 * and checks the swipe step the controller derives from them. Events are queued first and take
 * effect on the next frame, where the controller compares the pointer with its place one frame
 * earlier and divides by the screen width. The press frame sets the starting point and yields no
 * step, and a release clears everything.
 */
#include "UnitTestScene.h"

#include "engine/platform/Screen.h"
#include "engine/platform/SdlInput.h"
#include "game/units/SwipeController.h"

using namespace units_test;
using testing_support::SceneTestContext;

namespace {

class SwipeControllerTest : public UnitTest
{
protected:
    SwipeControllerTest()
    {
        // The size has to be set before the component is added, because the controller reads the
        // width when it is created.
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
    // The pointer went from 500 to 608, and (500 - 608) / 1080 = -0.1. The delta is the previous
    // position minus the current one on both axes, so y gives 900 - 700 = 200.
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), -0.1f) << "a move to the right is a negative step";
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(-108, 200));

    Queue(engine::PointerPhase::Move, {500, 700});
    context.Frame();
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), 0.1f);

    // No event is queued for this frame, so the previous position has caught up with the current
    // one and the step falls to 0 while the press goes on.
    context.Frame();
    EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "a held, motionless finger";
    EXPECT_TRUE(swipe->IsSwiping());

    // The move and the release arrive in the same frame. The release wins, and the last 200 pixels
    // are dropped instead of giving a final step.
    Queue(engine::PointerPhase::Move, {300, 700});
    Queue(engine::PointerPhase::Up, {300, 700});
    context.Frame();
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0.0f));
}

TEST_F(SwipeControllerTest, PressingAndReleasingInOneFrameLeavesNoStep)
{
    // All three events are handled in one frame, so the controller sees only the released state
    // and the 800 pixels between them give no step.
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
    // Only the controller created after this call sees the narrower screen. The same 54 pixels are
    // then 54 / 540 = 0.1 for it and 54 / 1080 = 0.05 for the first one.
    engine::Screen::SetSize(540, 960);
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
    // The base fixture has already set the screen size and created the controller. Window,
    // drawable and view all get that same size, so positions pass through without scaling.
    KeyboardSteeringTest()
    {
        engine::ViewMapping mapping;
        mapping.windowSize = mapping.drawableSize = mapping.viewSize = {1080, 1920};
        input.SetMapping(mapping);
    }

    // One game frame as the window runs it: keys first, then the keyboard drag's slide, then the frame.
    void KeyFrame()
    {
        input.Advance(SceneTestContext::FRAME);
        context.Frame();
    }

    engine::SdlInput input;
};

TEST_F(KeyboardSteeringTest, HeldArrowsDragSidewaysAndReleasingEndsTheSwipe)
{
    using engine::KeyboardKey;
    // Steps are fractions of the screen width, so the drag speed divided by 60 frames per second
    // is the expected step of one frame.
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
        // The first frame only puts the finger down; the slide shows from the next frame on.
        KeyFrame();
        EXPECT_TRUE(swipe->IsSwiping());
        EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "the frame of the press";
        for (int frame = 0; frame < 3; ++frame) {
            KeyFrame();
            // With both arrows held the two directions cancel out to 0, yet the finger stays down,
            // just as with the tap key.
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
    // This press goes straight to the input queue as a mouse would, before the arrow key is
    // pressed.
    Queue(engine::PointerPhase::Down, {500, 900});
    input.OnKey(engine::KeyboardKey::Right, true);
    KeyFrame();
    // The first frame could be a press without a step, so a second one is run: a keyboard finger
    // that had taken over would have moved by now.
    KeyFrame();
    EXPECT_TRUE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec2(500, 900));
}

TEST_F(KeyboardSteeringTest, APauseLiftsTheKeyboardFingerAndHoldsBackNewKeys)
{
    input.OnKey(engine::KeyboardKey::Right, true);
    KeyFrame();
    // The right arrow is never released here, so the end of the swipe comes from the hold alone.
    input.SetHoldingBackPresses(true);
    KeyFrame();
    EXPECT_FALSE(swipe->IsSwiping());
    // A key pressed during the hold must not put a new finger down either.
    input.OnKey(engine::KeyboardKey::Left, true);
    KeyFrame();
    EXPECT_FALSE(swipe->IsSwiping());
}

} // namespace
