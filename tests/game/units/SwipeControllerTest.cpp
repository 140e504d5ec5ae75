#include "UnitTestScene.h"

#include "engine/platform/Screen.h"
#include "game/units/SwipeController.h"

using namespace units_test;

namespace {

class SwipeControllerTest : public UnitTest
{
protected:
    SwipeControllerTest()
    {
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
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), -0.1f) << "a move to the right is a negative step";
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(-108, 200));

    Queue(engine::PointerPhase::Move, {500, 700});
    context.Frame();
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), 0.1f);

    context.Frame();
    EXPECT_EQ(swipe->SwipeStep(), 0.0f) << "a held, motionless finger";
    EXPECT_TRUE(swipe->IsSwiping());

    Queue(engine::PointerPhase::Move, {300, 700});
    Queue(engine::PointerPhase::Up, {300, 700});
    context.Frame();
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->SwipeStep(), 0.0f);
    EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0.0f));
}

TEST_F(SwipeControllerTest, PressingAndReleasingInOneFrameLeavesNoStep)
{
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
    auto& narrow = engine::GameObject::Create("Other").AddComponent<Unit::SwipeController>();
    context.Frame();
    Queue(engine::PointerPhase::Down, {100, 100});
    context.Frame();
    Queue(engine::PointerPhase::Move, {154, 100});
    context.Frame();
    EXPECT_FLOAT_EQ(narrow.SwipeStep(), -0.1f);
    EXPECT_FLOAT_EQ(swipe->SwipeStep(), -0.05f) << "the first reader keeps the width it read";
}

} // namespace
