#include "game/flow/ConfettiPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Color;

struct PaletteCase
{
    const char* name;
    std::vector<Color> level;
    // A colour the palette must hold (each channel within 0.02).
    std::vector<Color> expected;
    size_t size;
};

class ConfettiPaletteTest : public ::testing::TestWithParam<PaletteCase>
{
};

TEST_P(ConfettiPaletteTest, EachLevelHueAndItsOppositeBrightAndSaturated)
{
    const PaletteCase& test = GetParam();
    const std::vector<Color> palette = Infrastructure::ConfettiPalette(test.level);
    EXPECT_EQ(palette.size(), test.size);
    for (const Color wanted : test.expected) {
        const bool found = std::any_of(palette.begin(), palette.end(), [&](Color colour) {
            return std::abs(colour.r - wanted.r) < 0.02f && std::abs(colour.g - wanted.g) < 0.02f &&
                   std::abs(colour.b - wanted.b) < 0.02f;
        });
        EXPECT_TRUE(found) << wanted.r << " " << wanted.g << " " << wanted.b;
    }
    for (const Color colour : palette)
        EXPECT_FLOAT_EQ(std::max({colour.r, colour.g, colour.b}), 1.0f) << "bright";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ConfettiPaletteTest,
    ::testing::Values(
        // A pure blue sky: blue and its opposite, yellow, at 0.75 saturation.
        PaletteCase{"BlueSky", {{0.1f, 0.1f, 0.9f, 1}}, {{0.25f, 0.25f, 1, 1}, {1, 1, 0.25f, 1}}, 2},
        // A red sky and a green fog: four colours.
        PaletteCase{"RedAndGreen", {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.2f, 1}},
                    {{1, 0.25f, 0.25f, 1}, {0.25f, 1, 1, 1}, {0.25f, 1, 0.25f, 1}, {1, 0.25f, 1, 1}}, 4},
        // Grey gives no hue; a level of greys still gets warm gold.
        PaletteCase{"GreyOnly", {{0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}}, {{1, 0.8f, 0.25f, 1}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
