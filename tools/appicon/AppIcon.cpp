/*
 * Describes the icon as one list of shapes and turns that list into either SVG text or pixels. The
 * list's order is the painting order: the SVG writes it front to back, while the raster searches
 * it from the end for the shape on top. Both read the same fields, so a new kind of shape needs a
 * branch in Inside and another in IconSvg, or the two pictures drift apart. Nothing is kept
 * between calls.
 */
#include "tools/appicon/AppIcon.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tools {

namespace {

constexpr const char* SKY = "#8CBFF2";
constexpr const char* SAW_DISC = "#B8BEC6";
constexpr const char* SAW_HUB = "#D62828";
constexpr const char* SAW_TOOTH = "#3C4148";
constexpr const char* OUTLINE = "#2A2A2E";
constexpr const char* COIN_RIM = "#E8A317";
constexpr const char* COIN_FACE = "#FFC629";
constexpr const char* COIN_SHINE = "#FFF1B8";
constexpr double PI = 3.14159265358979323846;
// Samples along one side of a pixel, so a pixel takes the square of this, 16.
constexpr int SAMPLES = 4;

// Corners are kept to two decimals so the SVG and the raster draw the very same polygon.
double Rounded(double value)
{
    return std::round(value * 100.0) / 100.0;
}

IconShape Circle(const char* fill, double x, double y, double radius)
{
    IconShape shape;
    shape.kind = IconShape::Kind::Circle;
    shape.fill = fill;
    shape.x = x;
    shape.y = y;
    shape.radius = radius;
    return shape;
}

// A hooked saw tooth: its base sits under the disc's edge, its tip leans forward in the turning direction.
IconShape SawTooth(double centreX, double centreY, double angle)
{
    // The base lies 10 units inside the disc's radius of 128, so no gap shows between tooth and
    // blade; the tip stands out 42 units.
    constexpr double BASE = 118.0;
    constexpr double TIP = 170.0;
    // 12 degrees, so a tooth spans 24 of the 30 degrees that each of the 12 teeth has to itself.
    constexpr double HALF_WIDTH = 12.0 * PI / 180.0;
    // The tip shares its angle with the second base corner, which makes that edge radial and the
    // other one slanted. With y pointing down, a growing angle turns clockwise.
    const std::array<std::array<double, 2>, 3> corners = {
        {{BASE, angle - HALF_WIDTH}, {BASE, angle + HALF_WIDTH}, {TIP, angle + HALF_WIDTH}}};
    IconShape shape;
    shape.kind = IconShape::Kind::Polygon;
    shape.fill = SAW_TOOTH;
    for (const auto& [distance, direction] : corners) {
        shape.points.push_back(Rounded(centreX + distance * std::cos(direction)));
        shape.points.push_back(Rounded(centreY + distance * std::sin(direction)));
    }
    return shape;
}

// Clamps the point to the square shrunk by the corner radius and accepts it within one radius of
// the clamped point. For the sky the inner square runs from 112 to 400: (20, 256) is 92 from (112,
// 256) and inside the radius of 96, but (20, 20) is about 130 from (112, 112) and outside.
bool InsideRoundedSquare(const IconShape& shape, double x, double y)
{
    const double inset = shape.radius;
    const double nearestX = std::fmax(shape.x + inset, std::fmin(x, shape.x + shape.size - inset));
    const double nearestY = std::fmax(shape.y + inset, std::fmin(y, shape.y + shape.size - inset));
    const double dx = x - nearestX;
    const double dy = y - nearestY;
    return x >= shape.x && x <= shape.x + shape.size && y >= shape.y && y <= shape.y + shape.size &&
           dx * dx + dy * dy <= inset * inset;
}

// Even-odd test: a ray from the point towards larger x flips the answer at each edge it crosses.
// The index j trails i and starts at the last corner, so the closing edge is counted too.
bool InsidePolygon(const std::vector<double>& points, double x, double y)
{
    bool inside = false;
    const size_t count = points.size() / 2;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = points[2 * i], yi = points[2 * i + 1];
        const double xj = points[2 * j], yj = points[2 * j + 1];
        // The first condition also protects the division: an edge with equal y values never passes
        // it. Comparing with > on both ends makes a corner shared by two edges count once when the
        // ray passes through it.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool Inside(const IconShape& shape, double x, double y)
{
    switch (shape.kind) {
    case IconShape::Kind::RoundedSquare:
        return InsideRoundedSquare(shape, x, y);
    case IconShape::Kind::Circle:
        return (x - shape.x) * (x - shape.x) + (y - shape.y) * (y - shape.y) <= shape.radius * shape.radius;
    case IconShape::Kind::Polygon:
        return InsidePolygon(shape.points, x, y);
    }
    return false;
}

// Skips the leading '#' and splits the hex number: "#8CBFF2" gives 140, 191, 242. Text without hex
// digits after the first character makes std::stoul throw.
std::array<int, 3> Channels(const std::string& fill)
{
    const unsigned long value = std::stoul(fill.substr(1), nullptr, 16);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
}

// Two fixed decimals, as in Rounded, so polygon corners lose nothing on their way into the SVG: 16
// becomes "16.00".
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::vector<IconShape> GameIconShapes()
{
    std::vector<IconShape> shapes;
    IconShape sky;
    sky.kind = IconShape::Kind::RoundedSquare;
    sky.fill = SKY;
    // From 16 to 496 on both axes, which centres the square with a transparent margin of 16 units.
    sky.x = 16.0;
    sky.y = 16.0;
    sky.size = 480.0;
    sky.radius = 96.0;
    shapes.push_back(sky);

    constexpr double SAW_X = 196.0;
    constexpr double SAW_Y = 196.0;
    constexpr int TEETH = 12;
    // One tooth every 30 degrees, the first at angle 0. They come before the disc, which hides
    // their bases.
    for (int tooth = 0; tooth < TEETH; ++tooth)
        shapes.push_back(SawTooth(SAW_X, SAW_Y, 2.0 * PI * tooth / TEETH));
    shapes.push_back(Circle(SAW_DISC, SAW_X, SAW_Y, 128.0));
    shapes.push_back(Circle(SAW_HUB, SAW_X, SAW_Y, 38.0));
    shapes.push_back(Circle(SAW_TOOTH, SAW_X, SAW_Y, 12.0));

    constexpr double COIN_X = 340.0;
    constexpr double COIN_Y = 340.0;
    // Concentric discs from large to small, so each one shows only as the ring the next leaves
    // uncovered: outline from 126 to 116, rim to 96, face to 74, inner ring to 62, then face
    // again. Another order would bury the smaller ones.
    shapes.push_back(Circle(OUTLINE, COIN_X, COIN_Y, 126.0));
    shapes.push_back(Circle(COIN_RIM, COIN_X, COIN_Y, 116.0));
    shapes.push_back(Circle(COIN_FACE, COIN_X, COIN_Y, 96.0));
    shapes.push_back(Circle(COIN_RIM, COIN_X, COIN_Y, 74.0));
    shapes.push_back(Circle(COIN_FACE, COIN_X, COIN_Y, 62.0));
    // Its centre is about 62 units up and left of the coin's, so the spot lies across the inner
    // ring and must be painted after it.
    shapes.push_back(Circle(COIN_SHINE, COIN_X - 44.0, COIN_Y - 44.0, 14.0));
    return shapes;
}

// The icon test compares this text with the shipped file byte for byte, so even a change of
// spacing calls for a regenerated SVG.
std::string IconSvg(const std::vector<IconShape>& shapes)
{
    const std::string side = std::to_string(ICON_CANVAS);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const IconShape& shape : shapes) {
        switch (shape.kind) {
        case IconShape::Kind::RoundedSquare:
            svg += "  <rect x=\"" + Number(shape.x) + "\" y=\"" + Number(shape.y) + "\" width=\"" + Number(shape.size) +
                   "\" height=\"" + Number(shape.size) + "\" rx=\"" + Number(shape.radius) + "\"";
            break;
        case IconShape::Kind::Circle:
            svg += "  <circle cx=\"" + Number(shape.x) + "\" cy=\"" + Number(shape.y) + "\" r=\"" +
                   Number(shape.radius) + "\"";
            break;
        case IconShape::Kind::Polygon: {
            svg += "  <polygon points=\"";
            // The space goes before each pair but the first, so the list has no stray separator at
            // either end.
            for (size_t i = 0; i < shape.points.size(); i += 2)
                svg += (i ? " " : "") + Number(shape.points[i]) + "," + Number(shape.points[i + 1]);
            svg += "\"";
            break;
        }
        }
        svg += " fill=\"" + shape.fill + "\"/>\n";
    }
    return svg + "</svg>\n";
}

// Takes the topmost shape at each sample point of a pixel, then averages colour and coverage
// separately. The result has straight alpha: an edge pixel keeps the full colour of its shapes and
// only its alpha drops.
engine::ImageRgba RenderIcon(const std::vector<IconShape>& shapes, int size)
{
    engine::ImageRgba image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    std::vector<std::array<int, 3>> colours;
    // Parsed once up front, since the sample loop would otherwise parse the same strings for each
    // hit.
    for (const IconShape& shape : shapes)
        colours.push_back(Channels(shape.fill));
    // One pixel is 4 canvas units wide at size 128 and 1 unit at size 512.
    const double unitsPerPixel = static_cast<double>(ICON_CANVAS) / size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            std::array<int, 3> sum = {0, 0, 0};
            int covered = 0;
            for (int sample = 0; sample < SAMPLES * SAMPLES; ++sample) {
                // Samples sit at the centres of a 4 x 4 grid. Sample 5 is column 1, row 1 of it,
                // at offset 0.375 both ways; in pixel column 10 at size 128 that gives x = 10.375
                // * 4 = 41.5.
                const double x = (column + (sample % SAMPLES + 0.5) / SAMPLES) * unitsPerPixel;
                const double y = (row + (sample / SAMPLES + 0.5) / SAMPLES) * unitsPerPixel;
                // The last shape that covers the sample is the one on top.
                for (size_t i = shapes.size(); i-- > 0;) {
                    if (!Inside(shapes[i], x, y))
                        continue;
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += colours[i][channel];
                    ++covered;
                    // Shapes are opaque, so whatever lies below the first hit must not add to the
                    // sum.
                    break;
                }
            }
            uint8_t* pixel = image.pixels.data() + (static_cast<size_t>(row) * size + column) * 4;
            // Divides by the covered samples alone, so that transparent ones do not darken an
            // edge; half of the divisor is added to round to nearest. An uncovered pixel skips the
            // division by zero and stays 0.
            for (int channel = 0; channel < 3 && covered > 0; ++channel)
                pixel[channel] = static_cast<uint8_t>((sum[channel] + covered / 2) / covered);
            // Coverage scaled to 0..255 and rounded: 8 of 16 samples give (2040 + 8) / 16 = 128,
            // and all 16 give 255.
            pixel[3] = static_cast<uint8_t>((covered * 255 + SAMPLES * SAMPLES / 2) / (SAMPLES * SAMPLES));
        }
    }
    return image;
}

std::string IconPngName(int size)
{
    return "tobble-rush-" + std::to_string(size) + ".png";
}

} // namespace tools
