/*
 * Checks how an Image turns its type, fill method, origin, direction and amount into a fan of
 * points, and how sprite names resolve to shapes or files. The fill tests set up an image through
 * MakeFilled, choose an amount and read FillFan back, with FanArea reducing the fan to one number.
 * Fan points are shares of the image, not pixels, so an area of 0.25 means a quarter filled. Tests
 * that need sprite files set the asset root first, and two tests build their objects from JSON
 * through PrefabLoader.
 */
#include "UiTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace ui_test;

namespace {

class ImageTest : public UiTest
{
protected:
    // The origin is a plain int because its meaning depends on the method: horizontal and vertical
    // fills take the named edges, while a radial fill takes a side by number.
    Image& MakeFilled(FillMethod method, int origin)
    {
        Image& image = MakeImage("Bar", MakeCanvas(), {0, 0}, {100, 100});
        image.SetType(ImageType::Filled);
        image.SetFillMethod(method);
        image.SetFillOrigin(origin);
        return image;
    }
};

// Shoelace formula: sums the cross products of neighbouring points, closing the outline from the
// last point back to the first, and halves the total. An empty fan skips the loop and gives 0,
// which is what the zero-amount cases rely on.
float FanArea(const std::vector<glm::vec2>& fan)
{
    float twice = 0.0f;
    for (size_t i = 0; i < fan.size(); ++i) {
        const glm::vec2 a = fan[i];
        const glm::vec2 b = fan[(i + 1) % fan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    // The sum is negative for clockwise outlines, so the sign is dropped and fans of either
    // winding compare alike.
    return std::abs(twice) * 0.5f;
}

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne)
{
    Image& image = MakeFilled(FillMethod::Horizontal, Image::ORIGIN_LEFT);
    // Pairs of the amount set and the amount expected back. NaN has to come out as 0, which a
    // plain min/max clamp does not guarantee.
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f},  {0.0f, 0.0f}, {0.4f, 0.4f},
                                             {1.0f, 1.0f},   {1.1f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {1e30f, 1.0f}};
    for (const auto& [set, shown] : cases) {
        SCOPED_TRACE(set);
        image.SetFillAmount(set);
        EXPECT_FLOAT_EQ(image.FillAmount(), shown);
        EXPECT_NEAR(FanArea(image.FillFan()), shown, 1e-5f);
    }
}

TEST_F(ImageTest, AnAssetFillBeyondOneShowsFull)
{
    const Json document = Json::parse(R"({"name": "Ui", "objects": [{"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
            {"type": "Image", "_type": "Filled", "_fillMethod": "Vertical", "_fillAmount": 1.15}]}]}]})");
    std::vector<GameObject*> roots = PrefabLoader::BuildScene(document, "ui.json", context.Runtime().ActiveScene());
    // at(0) throws when no root was built, so a failed load ends this test instead of reading past
    // the vector.
    Image* image = roots.at(0)->GetTransform().Find("Bar")->GetGameObject().GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(image->GetFillMethod(), FillMethod::Vertical);
}

TEST_F(ImageTest, FillFanCoversTheFilledPartFromItsOrigin)
{
    struct Case
    {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        // Points in the same 0 to 1 space as the fan, with y pointing up. A quarter from the left
        // ends at x = 0.25, so 0.2 is inside and 0.3 outside; a clockwise quarter from the bottom
        // centre sweeps the lower left square, which holds (0.2, 0.1).
        glm::vec2 inside;
        glm::vec2 outside;
    };
    // A quarter filled: a point that must be covered and one that must not.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, Image::ORIGIN_LEFT, true, {0.2f, 0.5f}, {0.3f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, Image::ORIGIN_RIGHT, true, {0.8f, 0.5f}, {0.7f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, Image::ORIGIN_BOTTOM, true, {0.5f, 0.2f}, {0.5f, 0.3f}},
        {"vertical from the top", FillMethod::Vertical, Image::ORIGIN_TOP, true, {0.5f, 0.8f}, {0.5f, 0.7f}},
        {"radial from the bottom, clockwise", FillMethod::Radial360, 0, true, {0.2f, 0.1f}, {0.8f, 0.1f}},
        {"radial from the bottom, anticlockwise", FillMethod::Radial360, 0, false, {0.8f, 0.1f}, {0.2f, 0.1f}},
        {"radial from the top, clockwise", FillMethod::Radial360, 2, true, {0.8f, 0.9f}, {0.2f, 0.9f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Image& image = MakeFilled(test.method, test.origin);
        image.SetFillClockwise(test.clockwise);
        image.SetFillAmount(0.25f);
        const std::vector<glm::vec2> fan = image.FillFan();
        EXPECT_NEAR(FanArea(fan), 0.25f, 1e-5f);
        // A point is covered when it lies in one of the fan's triangles.
        auto covered = [&](glm::vec2 p) {
            // Tells on which side of the line a-b the point c lies. With a = (0, 0), b = (0.25, 0)
            // and c = (0.2, 0.5) it gives 0.25 * 0.5 = 0.125, positive for the left side.
            auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
            // Adding to i rather than subtracting from size() keeps an empty fan from wrapping the
            // unsigned bound.
            for (size_t i = 1; i + 1 < fan.size(); ++i) {
                const float d1 = side(fan[0], fan[i], p);
                const float d2 = side(fan[i], fan[i + 1], p);
                const float d3 = side(fan[i + 1], fan[0], p);
                // Equal signs on the three edges mean the point is inside, for either winding. A
                // zero counts too, so points on an edge are covered.
                if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(covered(test.inside));
        EXPECT_FALSE(covered(test.outside));
    }
}

TEST_F(ImageTest, RadialFillAreaGrowsWithTheAmount)
{
    Image& image = MakeFilled(FillMethod::Radial360, 1);
    for (float amount : {0.1f, 0.125f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        SCOPED_TRACE(amount);
        image.SetFillAmount(amount);
        // Sectors of the square through its corners: equal angles do not give equal areas, but the corners
        // at eighths are exact.
        const float area = FanArea(image.FillFan());
        // Multiples of 1/8 are exact in binary, so comparing the remainder with zero is sound. It
        // picks 0.125, 0.5 and 1.0; an eighth is the triangle from the centre to an edge's middle
        // and a corner, 0.5 * 0.5 / 2 = 0.125.
        if (std::fmod(amount, 0.125f) == 0.0f) {
            EXPECT_NEAR(area, amount, 1e-5f);
        }
        EXPECT_LE(area, 1.0f + 1e-5f);
    }
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(image.FillFan().empty());
    // The amount is still 0 from the step above, so a full area here can only come from the type.
    image.SetType(ImageType::Simple);
    EXPECT_NEAR(FanArea(image.FillFan()), 1.0f, 1e-6f) << "a simple image ignores the fill";
}

TEST_F(ImageTest, SpritesAreShapesOrPngFilesInsideTheUiFolder)
{
    Assets::SetRoot(AssetsFolder());
    struct Case
    {
        const char* name;
        bool found;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"Star", true, ""},
        {"RoundedRect", true, ""},
        {"icons/coin.png", true, ""},
        {"icons/missing.png", false, "no sprite file"},
        {"../ui/icons/coin.png", false, "inside assets/ui"},
        {"/etc/passwd.png", false, "inside assets/ui"},
        {"icons/coin.jpg", false, "shape"},
        {"Hexagon", false, "shape"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string reason;
        const std::optional<Sprite> sprite = Sprite::Find(test.name, &reason);
        EXPECT_EQ(sprite.has_value(), test.found);
        EXPECT_NE(reason.find(test.reasonPart), std::string::npos) << reason;
    }
    EXPECT_EQ(Sprite::Find("Circle")->Shape(), SpriteShape::Circle);
    EXPECT_EQ(Sprite::Find("icons/coin.png")->File(), AssetsFolder() / "ui" / "icons" / "coin.png");
}

TEST_F(ImageTest, ABadSpriteFailsTheAssetWithItsPath)
{
    Assets::SetRoot(AssetsFolder());
    const Json document = Json::parse(R"({"name": "Ui", "objects": [{"name": "Icon",
        "components": [{"type": "RectTransform"}, {"type": "Image", "_sprite": "icons/nope.png"}]}]})");
    try {
        PrefabLoader::BuildScene(document, "ui.json", context.Runtime().ActiveScene());
        // FAIL returns from the test rather than throwing, so the handler below sees only what
        // BuildScene threw.
        FAIL() << "the asset loaded";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.File, "ui.json");
        EXPECT_NE(error.JsonPath.find("_sprite"), std::string::npos) << error.JsonPath;
        EXPECT_NE(error.Reason.find("icons/nope.png"), std::string::npos) << error.Reason;
    }
}

TEST_F(ImageTest, ShapeOutlinesFitTheirRectangle)
{
    // 100 wide, 50 high and away from the origin, so an outline that mixes up the axes or drops
    // the offset does not fit.
    const Rect rect{{10, 20}, {110, 70}};
    for (SpriteShape shape : {SpriteShape::Square, SpriteShape::RoundedRect, SpriteShape::Circle, SpriteShape::Star}) {
        SCOPED_TRACE(Sprite::ShapeName(shape));
        const std::vector<glm::vec2> outline = Sprite::ShapeOutline(shape, rect);
        ASSERT_GE(outline.size(), 4u);
        // The bounds start inside out, so the first point replaces both.
        glm::vec2 min(1e9f);
        glm::vec2 max(-1e9f);
        for (glm::vec2 point : outline) {
            min = glm::min(min, point);
            max = glm::max(max, point);
        }
        EXPECT_GE(min.x, rect.min.x - 1e-3f);
        EXPECT_GE(min.y, rect.min.y - 1e-3f);
        EXPECT_LE(max.x, rect.max.x + 1e-3f);
        EXPECT_LE(max.y, rect.max.y + 1e-3f);
        EXPECT_NEAR(max.y, rect.max.y, 1e-3f) << "every shape reaches the top";
    }
}

} // namespace
