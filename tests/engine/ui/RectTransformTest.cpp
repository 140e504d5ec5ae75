/*
 * Checks how anchors, pivot, size and offsets combine into rectangles on the screen. Two tests
 * share the tables here: Apply puts a Layout on an element and ExpectRect compares its ScreenRect
 * with the entry of the same index in a ScreenCase. The others build small hierarchies and follow
 * an edge or a corner while a parent grows, an offset moves, an object is copied or an asset is
 * loaded. Expected values are in pixels from the bottom left, and a canvas without further
 * settings uses one unit per pixel on a 1080x1920 screen.
 */
#include "UiTestScene.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Instantiate.h"

using namespace engine;
using namespace ui_test;

namespace {

class RectTransformTest : public UiTest
{
};

// How an element is laid out: either a size around a pivot, or offsets from stretched anchors.
struct Layout
{
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 positionOrOffsetMin;
    glm::vec2 sizeOrOffsetMax;
    // Chooses how the two vectors above are read: true for the lower left and upper right offsets,
    // false for the anchored position and the size.
    bool offsets;
};

void Apply(RectTransform& rect, const Layout& layout)
{
    // Anchors and pivot go first because the rest is measured from them. Changing the pivot
    // afterwards would keep the anchored position and shift the rectangle.
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    if (layout.offsets) {
        rect.SetOffsetMin(layout.positionOrOffsetMin);
        rect.SetOffsetMax(layout.sizeOrOffsetMax);
    } else {
        rect.SetSizeDelta(layout.sizeOrOffsetMax);
        rect.SetAnchoredPosition(layout.positionOrOffsetMin);
    }
}

// The order matters: the expected rectangles of each screen are matched to these entries by index.
const Layout LAYOUTS[] = {
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, false},
    {"stretched with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {-30, -40}, true},
    {"bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 120}, false},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, false},
};

struct ScreenCase
{
    int width;
    int height;
    float match;
    // Expected screen rectangles (min x, min y, max x, max y) in pixels, one per layout above.
    glm::vec4 expected[4];
};

// A match of 0 scales by width and 1 by height. On 1920x1080 that gives 1920 / 1080 = 1.7778 or
// 1080 / 1920 = 0.5625, so the right edge of the corner element, 20 units in, lands at 1920 -
// 35.5556 = 1884.4444 or 1920 - 11.25 = 1908.75.
const ScreenCase SCREENS[] = {
    {1080, 1920, 0.0f, {{860, 1790, 1060, 1890}, {10, 20, 1050, 1880}, {390, 50, 690, 170}, {0, 1770, 1080, 1920}}},
    {1920, 1080, 0.0f,
     {{1528.8889f, 848.8889f, 1884.4444f, 1026.6667f},
      {17.7778f, 35.5556f, 1866.6667f, 1008.8889f},
      {693.3333f, 88.8889f, 1226.6667f, 302.2222f},
      {0, 813.3333f, 1920, 1080}}},
    {1920, 1080, 1.0f,
     {{1796.25f, 1006.875f, 1908.75f, 1063.125f},
      {5.625f, 11.25f, 1903.125f, 1057.5f},
      {875.625f, 28.125f, 1044.375f, 95.625f},
      {0, 995.625f, 1920, 1080}}},
};

void ExpectRect(const std::optional<Rect>& actual, glm::vec4 expected)
{
    // Guards the dereferences below. It leaves only this helper, so the calling test carries on
    // with its next check.
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->min.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual->min.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual->max.x, expected.z, 1e-3f);
    EXPECT_NEAR(actual->max.y, expected.w, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsAndOffsetsGiveTheExpectedScreenRectangles)
{
    for (const ScreenCase& screen : SCREENS) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " match " +
                     std::to_string(screen.match));
        Screen::SetSize(screen.width, screen.height);
        Canvas& canvas = MakeCanvas();
        canvas.SetMatchWidthOrHeight(screen.match);
        for (size_t i = 0; i < std::size(LAYOUTS); ++i) {
            SCOPED_TRACE(LAYOUTS[i].name);
            GameObject& element = GameObject::Create<RectTransform>(LAYOUTS[i].name, &canvas.GetTransform());
            Apply(RectOf(element), LAYOUTS[i]);
            // Read without running a frame, so the setters have to show in the rectangle at once.
            ExpectRect(RectOf(element).ScreenRect(), screen.expected[i]);
        }
        // Removes the canvas with its elements before the next screen size gets its own.
        Object::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(RectTransformTest, ElementsStayOnTheirAnchorsWhenTheScreenTurns)
{
    Canvas& canvas = MakeCanvas();
    std::vector<RectTransform*> elements;
    for (const Layout& layout : LAYOUTS) {
        elements.push_back(&RectOf(GameObject::Create<RectTransform>(layout.name, &canvas.GetTransform())));
        Apply(*elements.back(), layout);
    }
    // The elements are already laid out, so this checks that they follow a change of size rather
    // than being built for it. No match is set, hence the comparison with the match 0 row.
    Screen::SetSize(1920, 1080);
    context.Frame();
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(LAYOUTS[i].name);
        ExpectRect(elements[i]->ScreenRect(), SCREENS[1].expected[i]);
    }
}

TEST_F(RectTransformTest, OffsetSettersMoveOneCornerAndKeepTheOther)
{
    // Moving one corner changes the size, and the anchored position has to make up for the pivot's
    // share. For pivot (0.25, 0.75) the first step grows the size by (50, -30), so the position
    // moves by -50 + 0.25 * 50 = -37.5 and 30 - 0.75 * 30 = 7.5.
    for (glm::vec2 pivot : {glm::vec2(0.0f), glm::vec2(0.5f), glm::vec2(1.0f), glm::vec2(0.25f, 0.75f)}) {
        SCOPED_TRACE(std::to_string(pivot.x) + "," + std::to_string(pivot.y));
        Canvas& canvas = MakeCanvas();
        RectTransform& rect = RectOf(MakeElement("Panel", canvas, {100, 200}, {300, 400}));
        rect.SetPivot(pivot);
        const Rect before = *rect.ScreenRect();
        rect.SetOffsetMin(rect.OffsetMin() + glm::vec2(-50, 30));
        Rect after = *rect.ScreenRect();
        EXPECT_NEAR(after.min.x, before.min.x - 50, 1e-3f);
        EXPECT_NEAR(after.min.y, before.min.y + 30, 1e-3f);
        EXPECT_NEAR(after.max.x, before.max.x, 1e-3f);
        EXPECT_NEAR(after.max.y, before.max.y, 1e-3f);
        // Compared with the rectangle after the first step, so each setter is judged on its own.
        rect.SetOffsetMax(rect.OffsetMax() + glm::vec2(10, -20));
        const Rect last = *rect.ScreenRect();
        EXPECT_NEAR(last.min.x, after.min.x, 1e-3f);
        EXPECT_NEAR(last.min.y, after.min.y, 1e-3f);
        EXPECT_NEAR(last.max.x, after.max.x + 10, 1e-3f);
        EXPECT_NEAR(last.max.y, after.max.y - 20, 1e-3f);
        Object::DestroyImmediate(&canvas.GetGameObject());
    }
}

// A button that grows downwards over a panel: its bottom offset is stretched while its top stays put,
// and what is anchored to its bottom edge follows.
TEST_F(RectTransformTest, StretchingABottomOffsetMovesWhatIsAnchoredToThatEdge)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& holder = RectOf(MakeElement("Holder", canvas, {500, 1500}, {100, 100}));
    RectTransform& button = RectOf(GameObject::Create<RectTransform>("Button", &holder));
    button.SetAnchors({0, 0}, {1, 1});
    // Between stretched anchors the size is a difference from the parent, so zero makes the button
    // exactly as large as the holder.
    button.SetSizeDelta({0, 0});
    RectTransform& marker = RectOf(GameObject::Create<RectTransform>("Marker", &button));
    marker.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    marker.SetSizeDelta({10, 10});
    for (float stretch : {0.0f, 120.0f, 300.0f}) {
        SCOPED_TRACE(stretch);
        // The offset is absolute, not added to the previous one. At 120 the bottom goes to 1500 -
        // 120 = 1380 while the top stays at 1600.
        button.SetOffsetMin({0.0f, -stretch});
        ExpectRect(button.ScreenRect(), {500, 1500 - stretch, 600, 1600});
        EXPECT_NEAR(marker.ScreenRect()->Center().y, 1500.0f - stretch, 1e-3f);
    }
}

TEST_F(RectTransformTest, TransformMovesBecomeTheAnchoredPosition)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = RectOf(MakeElement("Panel", canvas, {0, 0}, {400, 400}));
    RectTransform& icon = RectOf(GameObject::Create<RectTransform>("Icon", &panel));
    icon.SetAnchors({1, 1}, {1, 1});
    icon.SetSizeDelta({20, 20});
    // Set through the transform, not the anchors. The panel's top-right corner is at (400, 400),
    // so the anchored position becomes (350 - 400, 380 - 400) = (-50, -20).
    icon.SetPosition({350.0f, 380.0f, 0.0f});
    EXPECT_NEAR(icon.AnchoredPosition().x, -50.0f, 1e-4f);
    EXPECT_NEAR(icon.AnchoredPosition().y, -20.0f, 1e-4f);
    // Anchored to the top-right corner, it keeps its distance from it as the panel grows.
    panel.SetSizeDelta({600, 500});
    EXPECT_NEAR(icon.Position().x, 550.0f, 1e-3f);
    EXPECT_NEAR(icon.Position().y, 480.0f, 1e-3f);
}

TEST_F(RectTransformTest, CopiesKeepTheirAnchoredPositionUnderTheirNewParent)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& source = RectOf(GameObject::Create<RectTransform>("Badge", &canvas.GetTransform()));
    source.SetAnchors({1, 1}, {1, 1});
    source.SetPivot({1, 1});
    source.SetSizeDelta({40, 40});
    source.SetAnchoredPosition({-10, -10});
    RectTransform& small = RectOf(MakeElement("Small", canvas, {100, 100}, {200, 100}));

    GameObject& copy = Instantiate(source.GetGameObject(), &small);
    // The new parent's top-right corner is at (300, 200). Ten units in from there gives (290,
    // 190), and the size of 40 puts the other corner at (250, 150).
    ExpectRect(RectOf(copy).ScreenRect(), {250, 150, 290, 190});

    // A pooled copy moved through its transform before it first wakes keeps that move.
    source.GetGameObject().SetActive(false);
    // Copied from an inactive source, so the copy stays asleep until SetActive below and the move
    // comes before its first wake.
    GameObject& pooled = Instantiate(source.GetGameObject(), &small);
    pooled.GetTransform().SetPosition({600.0f, 700.0f, 0.0f});
    pooled.SetActive(true);
    EXPECT_EQ(pooled.GetTransform().Position(), glm::vec3(600.0f, 700.0f, 0.0f));
}

TEST_F(RectTransformTest, AssetsPlaceElementsByAnchorsAndAnchoredPosition)
{
    const Json document = Json::parse(R"({"name": "Ui", "objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Corner", "components": [
                {"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
                 "_sizeDelta": [100, 50]}]},
            {"name": "Offset", "components": [
                {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
                 "_sizeDelta": [100, 50], "_anchoredPosition": [30, 40]}]}]}]})");
    std::vector<GameObject*> roots = PrefabLoader::BuildScene(document, "ui.json", context.Runtime().ActiveScene());
    ASSERT_EQ(roots.size(), 1u);
    Transform& canvas = roots[0]->GetTransform();
    // With no anchored position in the asset the element sits flush in the corner: 1080 - 100 =
    // 980 and 1920 - 50 = 1870.
    ExpectRect(RectOf(canvas.Find("Corner")->GetGameObject()).ScreenRect(), {980, 1870, 1080, 1920});
    ExpectRect(RectOf(canvas.Find("Offset")->GetGameObject()).ScreenRect(), {30, 40, 130, 90});
}

TEST_F(RectTransformTest, ScreenRectFollowsRotationAndScale)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = RectOf(MakeElement("Panel", canvas, {100, 100}, {200, 100}));
    // A new pivot keeps the anchored position: the pivot stays at (100, 100) and the rectangle moves around it.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetLocalEulerAngles({0, 0, 90});
    rect.SetLocalScale({2, 1, 1});
    // Scale applies along the element's own axes before the turn: 200x100 becomes 400x100, then
    // stands 100 wide and 400 high around (100, 100). The rectangle is not cut at the screen edge,
    // so its lower side may be negative.
    ExpectRect(rect.ScreenRect(), {50, -100, 150, 300});
}

} // namespace
