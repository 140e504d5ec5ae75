#pragma once

namespace Unit {

// What the player needs of its aura effect: switching every particle off at the end of the level.
// The player aura of the effects implements it.
class IPlayerAura
{
public:
    virtual ~IPlayerAura() = default;
    virtual void DisableAllParticles() = 0;
};

} // namespace Unit
