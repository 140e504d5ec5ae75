#pragma once

#include "app/Options.h"

#include <cstdint>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

// What a bot run shows that a player should never see, checked frame by frame in the loaded scene.

// Speech bubbles leaving the screen; power labels of two units further apart than `reach` overlapping.
void InterfaceFaults(float reach, std::vector<std::string>& faults);
// Living enemies standing in a saw; ragdolls (enemies' and the thrown player's) come to rest in one.
void ObstacleFaults(std::vector<std::string>& faults);

// How far ahead of the player a fight is decided: the front of its fight volume and an enemy's body.
float FightReach();

struct SweptLevel
{
    bool finished = false;
    int64_t frames = 0;
    std::vector<std::string> faults;
};

// Plays the level at `index` once with the bot, headless from a fresh folder under `scratch`, running `check`
// after every frame; each fault it adds is prefixed with the frame's number. At most `maxFrames` frames.
using FrameCheck = std::function<void(std::vector<std::string>&)>;
SweptLevel SweepLevel(int index, const std::filesystem::path& scratch, const FrameCheck& check,
                      const std::string& assets = {}, int64_t maxFrames = 60 * 180);

} // namespace app
