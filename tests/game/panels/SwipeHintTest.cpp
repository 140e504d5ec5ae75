/*
 * Runs the swipe hint prefab on a canvas and follows its hand, its alpha and its learned event
 * through simulated frames and pointer input. Show starts the glide, a real drag ends it for good
 * and stores that fact, and Stop ends it for the moment without storing anything.
 */
#include "../units/UnitTestScene.h"

#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "game/panels/SwipeHint.h"

#include <algorithm>

using namespace units_test;

namespace {

constexpr const char* SCENE = R"([{"name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [{"name": "SwipeHint", "prefab": "prefabs/ui/SwipeHint.json"}]}])";

// The shipped hint on a screen canvas, on a fresh store.
class SwipeHintTest : public UnitTest
{
protected:
    SwipeHintTest()
    {
        engine::Transform& canvas = Build(SCENE)[0]->GetTransform();
        hint = canvas.Find("SwipeHint")->GetGameObject().GetComponent<UI::SwipeHint>();
        group = hint->GetGameObject().GetComponent<engine::CanvasGroup>();
        hand = canvas.Find("SwipeHint/Hand");
        UI::SwipeHint::OnLearned += [this] { ++learned; };
        context.Frame();
    }

    // The hand's leftmost and rightmost x over `seconds`.
    std::pair<float, float> Sweep(double seconds)
    {
        // The starting position counts too, so a hand at rest gives two equal values.
        float left = hand->Position().x;
        float right = left;
        // Time is counted at 60 frames a second: 2.5 seconds are 150 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            context.Frame();
            left = std::min(left, hand->Position().x);
            right = std::max(right, hand->Position().x);
        }
        return {left, right};
    }

    glm::vec2 Middle() const
    {
        return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.3f};
    }

    UI::SwipeHint* hint = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Transform* hand = nullptr;
    int learned = 0;
};

TEST_F(SwipeHintTest, TheHandGlidesUntilTheFirstDragAndNeverAgain)
{
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    ASSERT_TRUE(UI::SwipeHint::Show());
    const auto [left, right] = Sweep(2.5);
    EXPECT_GT(right - left, 200.0f) << "a glide from side to side";
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    // A tap, or a finger held still, is no drag.
    engine::Input::QueuePointer(engine::PointerPhase::Down, Middle());
    // The finger stays down for 30 frames without moving.
    Sweep(0.5);
    engine::Input::QueuePointer(engine::PointerPhase::Up, Middle());
    context.Frame();
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_EQ(learned, 0);

    // A tenth of the screen width is enough to count as a drag.
    Drag(Middle(), {static_cast<float>(engine::Screen::Width()) * 0.1f, 0.0f}, 6);
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_EQ(learned, 1);
    EXPECT_EQ(engine::Prefs::GetInt("BoolDataValue SwipeLearned"), 1);
    // The alpha is checked after half a second, which leaves room for a fade.
    Sweep(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(UI::SwipeHint::Show()) << "learned once, learned for good";
    // A further drag must not raise the event again, so the count stays at 1.
    Drag(Middle(), {static_cast<float>(engine::Screen::Width()) * 0.1f, 0.0f}, 6);
    EXPECT_EQ(learned, 1);
}

TEST_F(SwipeHintTest, TheEndOfTheLevelStopsItWithoutTeaching)
{
    ASSERT_TRUE(UI::SwipeHint::Show());
    Sweep(1.0);
    UI::SwipeHint::Stop();
    // Measured from after Stop, so a hand that kept gliding would show up as a wide sweep.
    const auto [left, right] = Sweep(1.0);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_LT(right - left, 1.0f) << "the hand rests";
    EXPECT_FALSE(UI::SwipeHint::Learned());
    EXPECT_TRUE(UI::SwipeHint::Show()) << "the next level shows it again";
}

} // namespace
