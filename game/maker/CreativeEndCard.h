#pragma once

#include "engine/core/Color.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Brackenfly::Scripts::Creatives {

// What the last seconds of an advertising video say: the game's name and icon over the dimmed last frame, and a
// call to action on a plate in the level's colours that pulses.
struct EndCardLook
{
    std::string title = "Tobble Rush";
    std::string action = "PLAY NOW";
    // A PNG under assets/ui/.
    std::string icon = "creatives/icon.png";
    engine::Color plate{0.18f, 0.42f, 0.85f, 1.0f};
    engine::Color titleColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Builds the end card as a canvas of its own above every other one under `parent`; its pulse runs in unscaled
// time, so it goes on while the game stands still beneath it. The card blocks the pointer from what it covers.
class CreativeEndCard
{
public:
    // Drawn above everything the game shows.
    static constexpr int SORT_ORDER = 1000;
    // How much of the last frame shows through.
    static constexpr float DIM_ALPHA = 0.62f;
    // The plate grows by this much and back, once every PULSE_SECONDS * 2.
    static constexpr float PULSE_SCALE = 1.12f;
    static constexpr float PULSE_SECONDS = 0.45f;

    static engine::GameObject& Build(engine::Transform& parent, const EndCardLook& look);
    // The plate and the title in the loaded level's colours: its sky's top colour for the plate and its horizon for
    // the title; the defaults without a sky.
    static EndCardLook LevelLook(EndCardLook look);
};

} // namespace Brackenfly::Scripts::Creatives
