#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/PathFollower.h"
#include "engine/tween/SplinePath.h"

namespace Gameplay {

// One tooth of a chain: its follower carries it along the chain's path. It has no contact logic of its own.
class Sawtooth : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<Sawtooth>&) {}

    // Takes the follower on this object.
    void Awake() override;
    // The follower starts over at the beginning of the path.
    void SetPath(engine::SplinePath& path);

    engine::PathFollower* PathFollower() const { return _pathFollower.Get(); }

private:
    engine::Ref<engine::PathFollower> _pathFollower;
};

} // namespace Gameplay
