/*
 * Builds bright confetti colours by keeping only the hue of the colours it is given.
 * ConfettiPalette measures each one with HueOf, skips greys, and has Bright rebuild the hue and
 * the one half a turn away. LevelConfettiPalette feeds it the sky and fog colours as they are at
 * the moment of the call. The result is never empty.
 */
#include "game/flow/ConfettiPalette.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace Infrastructure {

namespace {
constexpr float SATURATION = 0.75f;
// Below this spread of the channels a colour is grey and has no hue worth keeping.
constexpr float GREY_SPREAD = 0.05f;
constexpr engine::Color GOLD{1.0f, 0.8f, 0.25f, 1.0f};

// Hue in 0..1 of a colour, or a negative value for grey.
float HueOf(engine::Color colour)
{
    const float high = std::max({colour.r, colour.g, colour.b});
    const float low = std::min({colour.r, colour.g, colour.b});
    const float spread = high - low;
    // Leaving here also keeps the divisions below clear of a zero spread.
    if (spread < GREY_SPREAD)
        return -1.0f;
    float hue = 0.0f;
    // The strongest channel picks the third of the colour wheel, counted in sixths. For (0.2, 0.4,
    // 0.8) the spread is 0.6 and blue leads: (0.2 - 0.4) / 0.6 + 4 = 3.667, and a sixth of that is
    // 0.611.
    if (high == colour.r)
        hue = std::fmod((colour.g - colour.b) / spread, 6.0f);
    else if (high == colour.g)
        hue = (colour.b - colour.r) / spread + 2.0f;
    else
        hue = (colour.r - colour.g) / spread + 4.0f;
    hue /= 6.0f;
    // Only a red-led colour with more blue than green is negative here. (1, 0, 0.5) gives -0.083
    // and wraps to 0.917; unwrapped, the caller would take it for grey.
    return hue < 0.0f ? hue + 1.0f : hue;
}

// Full brightness at the palette's saturation.
engine::Color Bright(float hue)
{
    // Folds hues past 1 back, which the opposite hue relies on: 0.611 + 0.5 becomes 0.111, so h is
    // 0.667, mid is 0.75 and the colour is (1, 0.75, 0.25).
    const float h = std::fmod(hue, 1.0f) * 6.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    const float low = 1.0f - SATURATION;
    const float mid = low + SATURATION * x;
    switch (static_cast<int>(h)) {
    case 0:
        return {1.0f, mid, low, 1.0f};
    case 1:
        return {mid, 1.0f, low, 1.0f};
    case 2:
        return {low, 1.0f, mid, 1.0f};
    case 3:
        return {low, mid, 1.0f, 1.0f};
    case 4:
        return {mid, low, 1.0f, 1.0f};
    default:
        return {1.0f, low, mid, 1.0f};
    }
}
} // namespace

std::vector<engine::Color> ConfettiPalette(const std::vector<engine::Color>& levelColours)
{
    std::vector<engine::Color> palette;
    for (const engine::Color colour : levelColours) {
        const float hue = HueOf(colour);
        if (hue < 0.0f)
            continue;
        palette.push_back(Bright(hue));
        palette.push_back(Bright(hue + 0.5f));
    }
    if (palette.empty())
        palette.push_back(GOLD);
    return palette;
}

std::vector<engine::Color> LevelConfettiPalette()
{
    const std::shared_ptr<engine::Material> sky = engine::RenderSettings::SkyMaterial();
    return ConfettiPalette(
        {sky->GetColor("_TopColor"), sky->GetColor("_HorizonColor"), engine::RenderSettings::FogColor()});
}

} // namespace Infrastructure
