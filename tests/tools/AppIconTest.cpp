#include "tools/appicon/AppIcon.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path ICON_FOLDER = std::filesystem::path(TOBBLE_TEST_ASSETS) / "../packaging/icons";

std::string FileText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(AppIconTest, TheShippedIconsAreWhatTheGeneratorDraws)
{
    // Regenerate with: tobble-icon packaging/icons
    const std::vector<tools::IconShape> shapes = tools::GameIconShapes();
    EXPECT_EQ(tools::IconSvg(shapes), FileText(ICON_FOLDER / tools::ICON_SVG_NAME)) << "the SVG is out of date";
    for (int size : tools::ICON_SIZES) {
        std::string reason;
        const engine::ImageRgba shipped = engine::LoadPng(ICON_FOLDER / tools::IconPngName(size), &reason);
        ASSERT_FALSE(shipped.Empty()) << tools::IconPngName(size) << ": " << reason;
        const engine::ImageRgba drawn = tools::RenderIcon(shapes, size);
        EXPECT_EQ(shipped.width, size);
        EXPECT_EQ(shipped.height, size);
        EXPECT_TRUE(shipped.pixels == drawn.pixels) << tools::IconPngName(size) << " is out of date";
    }
    // The advertising videos' end card shows it too: cp packaging/icons/tobble-rush-256.png
    // assets/ui/creatives/icon.png
    std::string reason;
    const engine::ImageRgba endCard =
        engine::LoadPng(std::filesystem::path(TOBBLE_TEST_ASSETS) / "ui/creatives/icon.png", &reason);
    ASSERT_FALSE(endCard.Empty()) << reason;
    EXPECT_TRUE(endCard.pixels == tools::RenderIcon(shapes, 256).pixels) << "the end card's icon is out of date";
}

struct IconPoint
{
    // In units of the 512 canvas.
    int x;
    int y;
    uint32_t rgba;
};

// Points well inside one shape each: the raster places the saw, the coin and the sky where the SVG says.
TEST(AppIconTest, ShapesLandWhereTheSvgPutsThem)
{
    const IconPoint points[] = {
        {4, 4, 0x00000000},     // outside the rounded corner
        {30, 256, 0x8CBFF2FF},  // sky
        {196, 196, 0x3C4148FF}, // the saw's axle
        {196, 170, 0xD62828FF}, // its hub
        {110, 196, 0xB8BEC6FF}, // its disc
        {340, 340, 0xFFC629FF}, // the coin's face
        {340, 270, 0xE8A317FF}, // its inner ring
        {340, 461, 0x2A2A2EFF}, // its outline
    };
    const engine::ImageRgba icon = tools::RenderIcon(tools::GameIconShapes(), 128);
    for (const IconPoint& point : points) {
        const uint8_t* pixel = icon.At(point.x / 4, point.y / 4);
        const uint32_t rgba =
            (uint32_t(pixel[0]) << 24) | (uint32_t(pixel[1]) << 16) | (uint32_t(pixel[2]) << 8) | pixel[3];
        EXPECT_EQ(rgba, point.rgba) << point.x << "," << point.y;
    }
}

} // namespace
