/*
 * Turns a sprite's text name into a checked value, and that value into a file path or an outline.
 * The serializer's Read passes asset text to Find, which tries no sprite, then the shapes, then a
 * PNG on disk, and gives a reason when nothing fits. The value holds no pixels, and File builds
 * its path from Assets::Root at each call.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr SpriteShape SHAPES[] = {SpriteShape::Square, SpriteShape::RoundedRect, SpriteShape::Circle,
                                  SpriteShape::Star};
constexpr const char* UI_FOLDER = "ui";
constexpr int ROUND_SEGMENTS = 8;
constexpr int CIRCLE_SEGMENTS = 48;
constexpr float CORNER_FRACTION = 0.25f;
constexpr float STAR_INNER_FRACTION = 0.5f;

bool EndsWithPng(std::string_view name)
{
    // Without this guard size() - 4 would wrap around for a short name and substr would throw.
    if (name.size() < 4)
        return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// A sprite path names a file inside assets/ui/ and never leaves it.
bool StaysInside(const std::filesystem::path& path)
{
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    // Refuses any .. part, even in a/../b.png, which would end up inside.
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

glm::vec2 OnEllipse(glm::vec2 center, glm::vec2 radius, float radians)
{
    return center + radius * glm::vec2(std::cos(radians), std::sin(radians));
}
} // namespace

const char* Sprite::ShapeName(SpriteShape shape)
{
    switch (shape) {
    case SpriteShape::Square:
        return "Square";
    case SpriteShape::RoundedRect:
        return "RoundedRect";
    case SpriteShape::Circle:
        return "Circle";
    case SpriteShape::Star:
        return "Star";
    case SpriteShape::None:
        break;
    }
    return "";
}

float Sprite::CornerRadius(Rect rect)
{
    // A 100 by 60 rectangle gets 60 * 0.25 = 15; the cap takes over once the shorter side passes
    // 176.
    return std::min(std::min(rect.Width(), rect.Height()) * CORNER_FRACTION, MAX_CORNER_RADIUS);
}

Sprite Sprite::FromShape(SpriteShape shape)
{
    Sprite sprite;
    sprite._shape = shape;
    sprite._name = ShapeName(shape);
    return sprite;
}

std::optional<Sprite> Sprite::Find(std::string_view name, std::string* reason)
{
    if (name.empty())
        return Sprite{};
    // Shapes match by exact, case-sensitive name and come before files; no shape name ends in
    // .png, so the two cannot clash.
    for (SpriteShape shape : SHAPES)
        if (name == ShapeName(shape))
            return FromShape(shape);
    auto fail = [&](std::string why) -> std::optional<Sprite> {
        if (reason)
            *reason = std::move(why);
        return std::nullopt;
    };
    const std::filesystem::path path{std::string(name)};
    if (!EndsWithPng(name))
        return fail("a sprite is a shape (Square, RoundedRect, Circle, Star) or a .png file under assets/ui/, got \"" +
                    std::string(name) + "\"");
    if (!StaysInside(path))
        return fail("a sprite path must stay inside assets/ui/, got \"" + std::string(name) + "\"");
    // The error_code overload reports a file system error as no such file instead of throwing.
    if (std::error_code error; !std::filesystem::is_regular_file(Assets::Root() / UI_FOLDER / path, error))
        return fail("no sprite file assets/ui/" + std::string(name));
    // A file that does not decode would draw as a blank square: as broken as a missing one.
    if (std::string why; !IsReadablePng(Assets::Root() / UI_FOLDER / path, &why))
        return fail("the sprite file assets/ui/" + std::string(name) + " cannot be read: " + why);
    // The shape stays None, which is how File tells a PNG from a shape.
    Sprite sprite;
    sprite._name = std::string(name);
    return sprite;
}

std::filesystem::path Sprite::File() const
{
    if (IsNone() || IsShape())
        return {};
    return Assets::Root() / UI_FOLDER / _name;
}

std::vector<glm::vec2> Sprite::ShapeOutline(SpriteShape shape, Rect rect)
{
    const glm::vec2 center = rect.Center();
    const glm::vec2 half = rect.Size() * 0.5f;
    std::vector<glm::vec2> outline;
    constexpr float PI = std::numbers::pi_v<float>;
    switch (shape) {
    case SpriteShape::None:
    case SpriteShape::Square:
        outline = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
        break;
    case SpriteShape::Circle:
        // Stops one step short of the full turn, so the first point is not repeated.
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i)
            outline.push_back(OnEllipse(center, half, 2.0f * PI * static_cast<float>(i) / CIRCLE_SEGMENTS));
        break;
    case SpriteShape::RoundedRect: {
        const float radius = CornerRadius(rect);
        const glm::vec2 inner = glm::max(half - glm::vec2(radius), glm::vec2(0.0f));
        const glm::vec2 corners[] = {
            {inner.x, -inner.y}, {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}};
        // Each arc is a quarter turn, counter-clockwise from the lower right corner, whose angles
        // run from -90 to 0 degrees. For a 200 by 100 rectangle the radius is 25 and inner is (75,
        // 25), so the first point lies at (75, -50) from the centre, on the bottom edge. The
        // straight sides are the gaps between arcs.
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= ROUND_SEGMENTS; ++i) {
                const float angle =
                    (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / ROUND_SEGMENTS) * PI * 0.5f;
                outline.push_back(OnEllipse(center + corners[corner], glm::vec2(radius), angle));
            }
        break;
    }
    case SpriteShape::Star:
        // Starts at the top tip and turns 36 degrees a step; even points reach the full ellipse,
        // odd ones half as far, so point 1 lies at 126 degrees, half way out.
        for (int i = 0; i < 10; ++i) {
            const float angle = PI * 0.5f + PI * static_cast<float>(i) / 5.0f;
            const float reach = i % 2 == 0 ? 1.0f : STAR_INNER_FRACTION;
            outline.push_back(OnEllipse(center, half * reach, angle));
        }
        break;
    }
    return outline;
}

void Serializer<Sprite>::Read(const Json& value, Sprite& field, ReadContext& context)
{
    if (value.is_null()) {
        field = Sprite{};
        return;
    }
    if (!value.is_string())
        context.Fail("expected a sprite name, got " + detail::JsonTypeName(value));
    std::string reason;
    std::optional<Sprite> sprite = Sprite::Find(value.get<std::string>(), &reason);
    // Fail has to leave the function here, as the dereference below needs a sprite.
    if (!sprite)
        context.Fail(reason);
    field = *sprite;
}

} // namespace engine
