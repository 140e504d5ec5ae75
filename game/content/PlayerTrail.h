#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/TrailRenderer.h"
#include "game/units/PlayerUnit.h"

#include <vector>

namespace Gameplay {

// Weapon trails that show only while the player swings: on at the start of an attack, off when a punch of the
// boss loop lands and when the attack ends.
class PlayerTrail : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PlayerTrail>& f);

    // Listens to the player's animation events.
    void Awake() override;
    // No trail until the first swing.
    void Start() override;
    void OnDestroy() override;

    void EnableTrail() { EnableTrail(true); }
    void DisableTrail() { EnableTrail(false); }
    // Trails _trailTime long when enabled, none otherwise.
    void EnableTrail(bool enable);

private:
    Animators::AnimationEventHandler* Relay() const;

    float _trailTime = 0.1f;
    engine::Ref<Unit::PlayerUnit> _player;
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;
};

} // namespace Gameplay
