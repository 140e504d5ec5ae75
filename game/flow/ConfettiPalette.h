#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace Infrastructure {

// The win confetti's colours from the level's own sky and fog colours: each colour's hue and the hue opposite,
// saturated and bright, so that the confetti belongs to the level and still stands out against its sky. A grey
// colour (no hue) gives nothing; no hue at all gives warm gold.
std::vector<engine::Color> ConfettiPalette(const std::vector<engine::Color>& levelColours);

// The same for the level now shown: its sky's top and horizon and its fog.
std::vector<engine::Color> LevelConfettiPalette();

} // namespace Infrastructure
