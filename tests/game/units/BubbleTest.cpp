/*
 * Checks speech bubbles in two settings. A small hand-built hierarchy exposes the graphic's scale
 * and the label, so popping in, hiding and the text can be read directly. The story prefab is then
 * viewed through a camera, and its placement is judged in screen coordinates. In both, a test
 * calls EnableBubble, lets game time run and only then reads the result, because the scale is
 * animated over frames.
 */
#include "UnitTestScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/units/Bubble.h"

#include <fmt/format.h>

#include <cmath>

using namespace units_test;

namespace {

class BubbleTest : public UnitTest
{
protected:
    BubbleTest()
    {
        // The authored scale is 1.5 so that it differs from both 0 and 1: a pop-in that ended at
        // unit scale would fail the tests.
        engine::GameObject& root = *Build(R"([{"name": "Unit", "components": [{"type": "Bubble",
            "_bubbleTransform": {"ref": "Unit/Bubble"}, "_text": {"ref": "Unit/Bubble/Text"}}],
            "children": [{"name": "Bubble", "transform": {"scale": [1.5, 1.5, 1.5]},
                "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                    {"type": "Label", "_text": "..."}]}]}]}])")[0];
        bubble = root.GetComponent<Unit::Bubble>();
        graphic = root.GetTransform().Find("Bubble");
        text = graphic->Find("Text")->GetGameObject().GetComponent<engine::Label>();
    }

    float Scale() const { return graphic->LocalScale().x; }

    Unit::Bubble* bubble = nullptr;
    engine::Transform* graphic = nullptr;
    engine::Label* text = nullptr;
};

TEST_F(BubbleTest, StartsHiddenAndPopsInToItsAuthoredScaleAfterTheDelay)
{
    EXPECT_EQ(graphic->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(bubble->DefaultScale(), glm::vec3(1.5f));
    bubble->EnableBubble(true, "NOOB", 0.5f);
    EXPECT_EQ(text->Text(), "NOOB");
    // 0.45 s stops just short of the 0.5 s delay. The next 0.6 s brings the total to 1.05 s, which
    // leaves about 0.55 s for the pop-in to finish.
    context.RunSeconds(0.45);
    EXPECT_EQ(Scale(), 0.0f) << "still waiting out the delay";
    context.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(BubbleTest, ShownTwiceQuicklyEndsAtItsAuthoredScale)
{
    bubble->EnableBubble(true, "LOSER", 0.0f);
    context.Frames(3);
    // Whatever scale the graphic has reached after three frames must not be taken as the new
    // target; the end value is still 1.5.
    bubble->EnableBubble(true, "LOSER", 0.0f);
    context.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(BubbleTest, HidingShrinksAtOnceAndKeepsTheText)
{
    bubble->EnableBubble(true, "HELP ME!", 0.0f);
    context.RunSeconds(0.6);
    bubble->EnableBubble(false);
    context.Frame();
    EXPECT_LT(Scale(), 1.5f) << "no delay";
    context.RunSeconds(0.5);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(text->Text(), "HELP ME!");
}


// The shipped bubble over a character left or right of a fixed camera's view: it stands on the side with more
// room, and its tail reaches back toward the head.
class BubbleTailTest : public UnitTest, public testing::WithParamInterface<float>
{};

TEST_P(BubbleTailTest, TheTailPointsFromTheBubbleTowardTheHead)
{
    const float x = GetParam();
    const std::vector<engine::GameObject*> roots = Build(fmt::format(R"([
        {{"name": "Camera", "transform": {{"position": [0, 1.5, -7]}}, "components": [{{"type": "Camera"}}]}},
        {{"name": "Unit", "transform": {{"position": [{}, 0, 0]}},
         "children": [{{"name": "Bubble", "prefab": "prefabs/story/SpeechBubble.json",
                       "transform": {{"position": [0, 2.3, 0], "scale": [0.005, 0.005, 0.005]}}}}]}}])",
                                                                 x));
    auto* speech = roots[1]->GetComponentInChildren<Unit::Bubble>();
    speech->EnableBubble(true, "GOOD BOY", 0.0f);
    context.RunSeconds(1.0);
    speech->Place();
    const engine::Camera& camera = *roots[0]->GetComponent<engine::Camera>();
    const float head = camera.WorldToScreenPoint(roots[1]->GetTransform().Position() + glm::vec3(0, 1.8f, 0)).x;
    const float middle = camera.WorldToScreenPoint(speech->Graphic()->Position()).x;
    const float tail = camera.WorldToScreenPoint(speech->Tail()->Position()).x;
    // At x = -1.2 the head is left of the view's middle, so middle - head must be positive. At x =
    // 1.2 the factor -1 flips the sign, and the same line demands a bubble to the left of the
    // head.
    EXPECT_GT((middle - head) * (x < 0.0f ? 1.0f : -1.0f), 0.0f) << "the bubble stands toward the middle";
    EXPECT_LT(std::abs(tail - head), std::abs(middle - head)) << "the tail leans toward the head";
    // Rules out a tail that leans the right way by only a pixel or so.
    EXPECT_GT(std::abs(tail - middle), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(BothSides, BubbleTailTest, testing::Values(-1.2f, 1.2f));

} // namespace
