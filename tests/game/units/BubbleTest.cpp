/*
 * Builds a small hierarchy from inline JSON, with the bubble component on the root, a scaled child
 * as its graphic and a label below that, then checks how showing and hiding drive the child's
 * scale and the label's text. The text is set in the call itself while the scale changes as the
 * scene runs, so the tests advance the scene between a call and its checks.
 */
#include "UnitTestScene.h"

#include "engine/ui/Label.h"
#include "game/units/Bubble.h"

using namespace units_test;

namespace {

class BubbleTest : public UnitTest
{
protected:
    BubbleTest()
    {
        // The graphic is authored at 1.5 rather than 1, so a bubble that popped in to a fixed unit
        // scale would fail the tests.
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
    // 0.45 s ends inside the 0.5 s delay. The next 0.6 s bring the total to 1.05 s, which leaves
    // 0.55 s for the pop-in.
    context.RunSeconds(0.45);
    EXPECT_EQ(Scale(), 0.0f) << "still waiting out the delay";
    context.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(BubbleTest, ShownTwiceQuicklyEndsAtItsAuthoredScale)
{
    bubble->EnableBubble(true, "LOSER", 0.0f);
    context.Frames(3);
    // The second call comes three frames after the first. A target taken from the graphic's scale
    // at this moment, instead of the stored default, could end at another size.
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

} // namespace
