/*
 * Finds the path follower on its own object and hands it the path, so Awake must run before
 * SetPath.
 */
#include "game/content/Sawtooth.h"

#include "engine/core/GameObject.h"

namespace Gameplay {

void Sawtooth::Awake()
{
    _pathFollower.Reset(GetComponent<engine::PathFollower>());
}

void Sawtooth::SetPath(engine::SplinePath& path)
{
    _pathFollower->SetPath(&path);
}

} // namespace Gameplay
