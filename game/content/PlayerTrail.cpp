/*
 * Switches the trails by changing how long they last, driven by the attack events of the player's
 * animation handler. Awake subscribes and OnDestroy removes the same three handlers, both finding
 * the event source through Relay. Start sets the trails to zero length.
 */
#include "game/content/PlayerTrail.h"

#include "game/units/AnimationEventHandler.h"

namespace Gameplay {

namespace {
// The overloads without an argument, as event handlers.
constexpr void (PlayerTrail::*ENABLE)() = &PlayerTrail::EnableTrail;
constexpr void (PlayerTrail::*DISABLE)() = &PlayerTrail::DisableTrail;
} // namespace

void PlayerTrail::Reflect(engine::Fields<PlayerTrail>& f)
{
    f.Field("_trailTime", &PlayerTrail::_trailTime)
        .Field("_player", &PlayerTrail::_player)
        .Field("_trails", &PlayerTrail::_trails);
}

// Gives null when the player or its handler is missing; Awake and OnDestroy then do nothing, so
// the trails stay off unless EnableTrail is called directly.
Animators::AnimationEventHandler* PlayerTrail::Relay() const
{
    Unit::PlayerUnit* player = _player.Get();
    return player ? player->BaseUnitData().AnimationEventHandler.Get() : nullptr;
}

void PlayerTrail::Awake()
{
    Animators::AnimationEventHandler* relay = Relay();
    if (!relay)
        return;
    relay->OnStartAttackEvent += engine::Bind(this, ENABLE);
    relay->OnPunchBossEvent += engine::Bind(this, DISABLE);
    relay->OnFinishAttackEvent += engine::Bind(this, DISABLE);
}

void PlayerTrail::Start()
{
    EnableTrail(false);
}

void PlayerTrail::OnDestroy()
{
    Animators::AnimationEventHandler* relay = Relay();
    if (!relay)
        return;
    relay->OnStartAttackEvent -= engine::Bind(this, ENABLE);
    relay->OnPunchBossEvent -= engine::Bind(this, DISABLE);
    relay->OnFinishAttackEvent -= engine::Bind(this, DISABLE);
}

void PlayerTrail::EnableTrail(bool enable)
{
    // The renderers stay enabled and only their time changes: 0.1 seconds by default when on, 0
    // when off.
    for (const engine::Ref<engine::TrailRenderer>& trail : _trails)
        if (engine::TrailRenderer* live = trail.Get())
            live->SetTime(enable ? _trailTime : 0.0f);
}

} // namespace Gameplay
