#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Rect.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SpriteShape
{
    None,
    Square,
    RoundedRect,
    Circle,
    Star
};

// What an image shows: nothing (a plain coloured rectangle), a built-in shape drawn to fit the rectangle
// ("Square", "RoundedRect", "Circle", "Star"), or a PNG file under assets/ui/ named by its path there.
class Sprite
{
public:
    Sprite() = default;
    static Sprite FromShape(SpriteShape shape);
    // Accepts a shape name or the path of an existing PNG under assets/ui/ that stays inside that folder;
    // otherwise empty, with the reason.
    static std::optional<Sprite> Find(std::string_view name, std::string* reason = nullptr);

    const std::string& Name() const { return _name; }
    bool IsNone() const { return _name.empty(); }
    bool IsShape() const { return _shape != SpriteShape::None; }
    SpriteShape Shape() const { return _shape; }
    // The PNG's full path; empty for shapes and none.
    std::filesystem::path File() const;
    bool operator==(const Sprite& other) const { return _name == other._name; }

    // Outline of a shape fitted to `rect`, counter-clockwise; a fan from the centre fills it.
    static std::vector<glm::vec2> ShapeOutline(SpriteShape shape, Rect rect);
    static const char* ShapeName(SpriteShape shape);
    // Corner radius of a rounded rectangle fitted to `rect`: a quarter of its shorter side, at most
    // MAX_CORNER_RADIUS units, so large panels keep the same corners as their buttons.
    static float CornerRadius(Rect rect);
    static constexpr float MAX_CORNER_RADIUS = 44.0f;

private:
    std::string _name;
    SpriteShape _shape = SpriteShape::None;
};

// Written as a shape name, a path under assets/ui/, or null / "" for none.
template <> struct Serializer<Sprite>
{
    static void Read(const Json& value, Sprite& field, ReadContext& context);
    static void Copy(const Sprite& source, Sprite& destination, const CopyContext&) { destination = source; }
};

} // namespace engine
