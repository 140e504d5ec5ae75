/*
 * Checks what canvases and canvas groups derive from the object tree: scale factor, trace lines,
 * draw order, final colours, combined group state and the nearest canvas above. Each test builds a
 * small hierarchy with the helpers of UiTest, then reads the result from the components, from the
 * context's trace or from a UiDrawList that CanvasSystem fills. Several tests then enable,
 * reparent or destroy something and read again, because the results must follow the tree and not
 * the moment of creation.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasSystem.h"
#include "engine/ui/TraceActive.h"

#include <cmath>

using namespace engine;
using namespace ui_test;

namespace {

class CanvasTest : public UiTest
{
protected:
    // The "active" trace lines in the order they were written, as pairs of object path and new
    // state.
    std::vector<std::pair<std::string, bool>> ActiveLines() const
    {
        std::vector<std::pair<std::string, bool>> lines;
        for (const auto& line : context.TraceOf("active"))
            lines.emplace_back(line["path"].get<std::string>(), line["active"].get<bool>());
        return lines;
    }

    // Names of the objects in the screen part of the draw list, the first drawn first, so a later
    // name covers an earlier one.
    std::vector<std::string> DrawnNames()
    {
        UiDrawList list;
        CanvasSystem::Get().BuildDrawList(list);
        std::vector<std::string> names;
        for (const UiDrawItem& item : list.screen)
            names.push_back(item.graphic->GetGameObject().Name());
        return names;
    }
};

// The expected values follow from a reference size of 1080 x 1920. Match 0 compares widths (1920 /
// 1080 = 16/9) and match 1 heights (1080 / 1920 = 0.5625). Between them the blend is geometric: at
// 0.5 the scale is the root of 16/9 * 0.5625, which is 1, where a plain average would give about
// 1.17.
TEST_F(CanvasTest, ScaleFactorMatchesWidthOrHeight)
{
    struct Case
    {
        int width;
        int height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},       {1080, 1920, 1.0f, 1.0f},     {540, 960, 0.5f, 0.5f},
        {1920, 1080, 0.0f, 16.0f / 9.0f}, {1920, 1080, 1.0f, 0.5625f}, {1920, 1080, 0.5f, 1.0f},
        {720, 1280, 0.0f, 2.0f / 3.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height) + " " + std::to_string(test.match));
        Screen::SetSize(test.width, test.height);
        Canvas& canvas = MakeCanvas();
        canvas.SetMatchWidthOrHeight(test.match);
        EXPECT_NEAR(canvas.ScaleFactor(), test.scale, 1e-5f);
        // The canvas rectangle is in canvas units, so its size times the scale must give back the
        // screen's pixels.
        const Rect rect = RectOf(canvas).LocalRect();
        EXPECT_NEAR(rect.Width() * test.scale, static_cast<float>(test.width), 1e-2f);
        EXPECT_NEAR(rect.Height() * test.scale, static_cast<float>(test.height), 1e-2f);
        Object::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(CanvasTest, CanvasWritesOneTraceLinePerChangeOfItsActiveState)
{
    GameObject& root = GameObject::Create("SceneUI");
    GameObject& window = GameObject::Create<RectTransform>("GameWindow", &root.GetTransform());
    Canvas& canvas = window.AddComponent<Canvas>();
    canvas.SetEnabled(false);
    window.SetActive(false); // already hidden: no line
    // No line here either: the object is active again but its canvas is still disabled. The line
    // comes when the canvas is enabled.
    window.SetActive(true);
    canvas.SetEnabled(true);
    // Switching off an ancestor counts as a change too, which gives the fourth line.
    root.SetActive(false);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"SceneUI/GameWindow", true}, {"SceneUI/GameWindow", false}, {"SceneUI/GameWindow", true},
        {"SceneUI/GameWindow", false}};
    EXPECT_EQ(ActiveLines(), expected);
}

TEST_F(CanvasTest, WindowMarkerTracesItsObjectUnlessACanvasDoes)
{
    Canvas& canvas = MakeCanvas();
    GameObject& panel = GameObject::Create<RectTransform>("DevPanel", &canvas.GetTransform());
    panel.AddComponent<TraceActive>();
    // The canvas already traces this object, so the marker adds no second "Canvas" line.
    canvas.GetGameObject().AddComponent<TraceActive>();
    panel.SetActive(false);
    panel.SetActive(true);
    // Hiding the canvas also hides the panel, and each gets its own line, the parent's first.
    canvas.GetGameObject().SetActive(false);
    const std::vector<std::pair<std::string, bool>> expected = {{"Canvas", true},           {"Canvas/DevPanel", true},
                                                                {"Canvas/DevPanel", false}, {"Canvas/DevPanel", true},
                                                                {"Canvas", false},          {"Canvas/DevPanel", false}};
    EXPECT_EQ(ActiveLines(), expected);
}

TEST_F(CanvasTest, DrawListIsBackToFrontAcrossCanvasesAndSiblings)
{
    Canvas& top = MakeCanvas("Top", 10);
    MakeImage("TopImage", top, {0, 0}, {10, 10});
    Canvas& bottom = MakeCanvas("Bottom", 0);
    Image& parent = MakeImage("Parent", bottom, {0, 0}, {10, 10});
    MakeImage("Child", parent, {0, 0}, {10, 10});
    MakeImage("Sibling", bottom, {0, 0}, {10, 10});
    GameObject& popup = GameObject::Create<RectTransform>("Popup", &bottom.GetTransform());
    Canvas& popupCanvas = popup.AddComponent<Canvas>();
    // With its own sort order of 20 the popup leaves its place among the siblings: it is drawn
    // after the canvas of order 10, and "Last" follows "Sibling" directly.
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortOrder(20);
    MakeImage("PopupImage", popupCanvas, {0, 0}, {10, 10});
    MakeImage("Last", bottom, {0, 0}, {10, 10});
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Parent", "Child", "Sibling", "Last", "TopImage", "PopupImage"}));

    // Overriding the sorting does not detach the popup: it goes away together with "Bottom".
    bottom.SetEnabled(false);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"TopImage"})) << "nested canvases hide with their parent";
}

TEST_F(CanvasTest, DrawColourCarriesTintAndTheGroupsAlpha)
{
    Canvas& canvas = MakeCanvas();
    GameObject& window = MakeElement("Window", canvas, {0, 0}, {100, 100});
    window.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = MakeElement("Inner", window.GetTransform(), {0, 0}, {50, 50});
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& image = inner.AddComponent<Image>();
    // Colour and tint multiply per channel, and the alphas of both groups multiply in: red is 1.0
    // * 0.5, alpha is 0.8 * 0.5 * 0.5 = 0.2.
    image.SetColor({1.0f, 0.5f, 0.2f, 0.8f});
    image.SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    GameObject& faded = MakeElement("Faded", canvas, {0, 0}, {50, 50});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    faded.AddComponent<Image>();

    UiDrawList list;
    CanvasSystem::Get().BuildDrawList(list);
    ASSERT_EQ(list.screen.size(), 1u) << "fully transparent groups are not drawn";
    const Color color = list.screen[0].color;
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.b, 0.2f);
    EXPECT_FLOAT_EQ(color.a, 0.2f);
    EXPECT_EQ(list.screenSize, glm::vec2(1080.0f, 1920.0f));

    inner.GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    // The same list is passed again, so the call has to replace the old items. Without the outer
    // group alpha is 0.8 * 0.5 = 0.4.
    CanvasSystem::Get().BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.screen[0].color.a, 0.4f);
}

TEST_F(CanvasTest, GroupsCombineDownTheHierarchy)
{
    Canvas& canvas = MakeCanvas();
    GameObject& outer = MakeElement("Outer", canvas, {0, 0}, {10, 10});
    GameObject& inner = MakeElement("Inner", outer.GetTransform(), {0, 0}, {10, 10});
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    outerGroup.SetInteractable(false);
    innerGroup.SetBlocksRaycasts(false);
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    // Alphas multiply, 0.5 * 0.5 = 0.25, while one group switching a flag off is enough to switch
    // it off for everything below.
    GroupState state = CanvasGroup::StateOf(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksRaycasts);

    outerGroup.SetEnabled(false);
    state = CanvasGroup::StateOf(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.5f) << "a disabled group has no effect";
    EXPECT_TRUE(state.interactable);

    outerGroup.SetEnabled(true);
    // The outer group is enabled again and still not interactable, but the inner one now stops the
    // walk upwards, so only its own values count.
    innerGroup.SetIgnoreParentGroups(true);
    state = CanvasGroup::StateOf(inner);
    EXPECT_TRUE(state.interactable);
    EXPECT_FLOAT_EQ(state.alpha, 0.5f);
    // Alpha is clamped to 1 when it is set.
    innerGroup.SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(innerGroup.Alpha(), 1.0f);
}

// The nearest canvas above is kept between lookups: each way it can change is seen at the next lookup.
TEST_F(CanvasTest, ParentCanvasFollowsEveryChangeAbove)
{
    enum class Change
    {
        CanvasAddedBetween,
        Reparented,
        CanvasAboveDestroyed
    };
    for (Change change : {Change::CanvasAddedBetween, Change::Reparented, Change::CanvasAboveDestroyed}) {
        SCOPED_TRACE(static_cast<int>(change));
        Canvas& outer = MakeCanvas("Outer");
        Canvas& other = MakeCanvas("Other");
        // Held separately because one case destroys the Canvas component while its object lives on
        // and still needs cleaning up.
        GameObject& outerObject = outer.GetGameObject();
        GameObject& middle = MakeElement("Middle", outer, {0, 0}, {100, 100});
        Canvas& canvas = MakeElement("Inner", middle.GetTransform(), {0, 0}, {10, 10}).AddComponent<Canvas>();
        // This lookup also fills the kept value; without it the later one would have nothing stale
        // to get wrong.
        ASSERT_EQ(canvas.ParentCanvas(), &outer);
        Canvas* expected = nullptr;
        Canvas* root = &canvas;
        switch (change) {
        case Change::CanvasAddedBetween:
            // The nearest canvas is now the middle one, but the root stays the outermost.
            expected = &middle.AddComponent<Canvas>();
            root = &outer;
            break;
        case Change::Reparented:
            canvas.GetTransform().SetParent(&other.GetTransform());
            expected = root = &other;
            break;
        case Change::CanvasAboveDestroyed:
            // Only the component goes, not the object. With no canvas left above, the inner one
            // has no parent and is its own root.
            Object::DestroyImmediate(&outer);
            break;
        }
        EXPECT_EQ(canvas.ParentCanvas(), expected);
        EXPECT_EQ(&canvas.RootCanvas(), root);
        Object::DestroyImmediate(&outerObject);
        Object::DestroyImmediate(&other.GetGameObject());
    }
}

} // namespace
