#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace Unit {
class PlayerUnit;
}

namespace Gameplay {

// How a saw obstacle looks when bodies come near; it never touches the cut itself. The drawn blade stands on
// _mount and drops into the floor as a body closes in, so no blade is ever drawn through a body: it is fully down
// once a body's footprint meets the blade's, and rises again once the body has gone. A player the saw kills is
// thrown clear of the blade as a ragdoll.
class SawBlade : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SawBlade>& f);

    // A saw right of the track's middle turns its blade the other way, so every lane's blade shows its face to
    // the camera running down the middle.
    void Start() override;
    void LateUpdate() override;

    // The saw just cut `player`; `killed` when that cut took its last power.
    void OnCut(Unit::PlayerUnit& player, bool killed);

    // How far the blade is down, 0 (up) to _sinkDepth.
    float Sunk() const { return _sunk; }
    float SinkDepth() const { return _sinkDepth; }
    // Gap between the blade's footprint and the nearest body's, in metres (negative when they overlap).
    float Clearance() const;

private:
    engine::Ref<engine::Transform> _mount;
    // Half the drawn blade's footprint across and along the track, in the mount's parent's axes.
    float _halfWidth = 0.5f;
    float _halfDepth = 0.8f;
    // Height of the blade's top above the mount, and how far it drops to be under the floor.
    float _bladeTop = 0.85f;
    float _sinkDepth = 1.3f;
    // The blade starts to drop when a body is this close to its footprint.
    float _warning = 0.6f;
    // Metres a second the blade rises back.
    float _riseSpeed = 2.5f;
    // The speed a killed player's body is thrown off the blade at, metres a second.
    float _throwSpeed = 3.0f;
    float _sunk = 0.0f;
};

} // namespace Gameplay
