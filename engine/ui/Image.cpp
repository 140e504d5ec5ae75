/*
 * Works out which part of its rectangle an image covers, as a triangle fan in 0..1 coordinates
 * with y up. A simple image gives the whole square, a strip fill a smaller quad, and a radial fill
 * a fan that follows the square's edge from the start angle to the end angle.
 */
#include "engine/ui/Image.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Degrees counterclockwise from the right. The second table is indexed by the radial fill origin.
constexpr float CORNER_ANGLES[] = {45.0f, 135.0f, 225.0f, 315.0f};
constexpr float RADIAL_START[] = {-90.0f, 0.0f, 90.0f, 180.0f};

float Wrap360(float degrees)
{
    // fmod keeps the sign of its input, so -45 stays negative and becomes 315 below.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Where a ray from the centre at `degrees` leaves the unit square.
glm::vec2 OnSquare(float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const glm::vec2 direction(std::cos(radians), std::sin(radians));
    // The larger component reaches the edge first. At 45 degrees both are about 0.707, so the
    // reach is 0.707 and the point is the corner (1, 1).
    const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return glm::vec2(0.5f) + direction * reach;
}

std::vector<glm::vec2> Quad(glm::vec2 min, glm::vec2 max)
{
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}
} // namespace

void Image::Reflect(Fields<Image>& fields)
{
    fields.Base<Graphic>()
        .Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_fillAmount", &Image::_fillAmount);
}

float Image::FillAmount() const
{
    // Clamped on reading too, because reflection can fill the field without SetFillAmount.
    return Clamp01(_fillAmount);
}

void Image::SetFillAmount(float amount)
{
    _fillAmount = Clamp01(amount);
}

std::vector<glm::vec2> Image::FillFan() const
{
    if (_type == ImageType::Simple)
        return Quad(glm::vec2(0.0f), glm::vec2(1.0f));
    const float amount = FillAmount();
    if (amount <= 0.0f)
        return {};
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        return _fillOrigin == ORIGIN_RIGHT ? Quad({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                                           : Quad({0.0f, 0.0f}, {amount, 1.0f});
    case FillMethod::Vertical:
        return _fillOrigin == ORIGIN_TOP ? Quad({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                                         : Quad({0.0f, 0.0f}, {1.0f, amount});
    case FillMethod::Radial360:
        return RadialFan(amount);
    }
    return {};
}

// A fan from the centre: the start edge, the square's corners passed on the way, and the end edge.
std::vector<glm::vec2> Image::RadialFan(float amount) const
{
    const float start = RADIAL_START[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float turn = _fillClockwise ? -1.0f : 1.0f;
    std::vector<float> corners;
    for (float corner : CORNER_ANGLES) {
        // Measured from the start in the direction of the fill. From the bottom, clockwise, with
        // amount 0.5, the sweep is 180: the bottom-left corner lies at 45 and the top-left at 135,
        // so both are kept, while 225 and 315 are not.
        const float along = Wrap360((corner - start) * turn);
        if (along > 0.0f && along < sweep)
            corners.push_back(along);
    }
    // The table is in absolute order, but the fan needs the corners in the order the sweep meets
    // them.
    std::sort(corners.begin(), corners.end());
    std::vector<glm::vec2> fan{glm::vec2(0.5f), OnSquare(start)};
    for (float along : corners)
        fan.push_back(OnSquare(start + along * turn));
    fan.push_back(OnSquare(start + sweep * turn));
    return fan;
}

} // namespace engine
