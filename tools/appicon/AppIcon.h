#pragma once

#include "engine/render/ImageFile.h"

#include <string>
#include <vector>

namespace tools {

// One filled shape of the game's icon, in units of a 512 x 512 canvas (y down, as in SVG).
struct IconShape
{
    enum class Kind
    {
        RoundedSquare,
        Circle,
        Polygon
    };
    Kind kind = Kind::Circle;
    // "#RRGGBB".
    std::string fill;
    // Circle: centre and radius. Rounded square: top-left corner, side and corner radius.
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
    double radius = 0.0;
    // Polygon corners as x, y pairs.
    std::vector<double> points;
};

constexpr int ICON_CANVAS = 512;
// The raster sizes installed into the hicolor theme, beside the scalable SVG.
inline const std::vector<int> ICON_SIZES = {64, 128, 256, 512};

// The game's icon: a saw blade behind a coin on the sky's blue, in the colours of their prefabs. Painted in order.
std::vector<IconShape> GameIconShapes();
// The same shapes as an SVG document (the scalable icon).
std::string IconSvg(const std::vector<IconShape>& shapes);
// The shapes drawn at size x size pixels, 4 x 4 samples a pixel; transparent where no shape covers.
engine::ImageRgba RenderIcon(const std::vector<IconShape>& shapes, int size);
// File names inside the output folder: tobble-rush.svg and tobble-rush-<size>.png.
std::string IconPngName(int size);
constexpr const char* ICON_SVG_NAME = "tobble-rush.svg";

} // namespace tools
