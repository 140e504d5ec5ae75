#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <memory>

namespace Unit {

class PlayerUnit;

// An enemy's sight: a trigger volume whose CollisionChecker sits on the same object. Every entry of the player
// raises OnPlayerEnterEvent with that player.
class VisionTrigger : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<VisionTrigger>&) {}

    engine::Event<PlayerUnit&> OnPlayerEnterEvent;

    void Awake() override;
    void OnDestroy() override;

    void OnPlayerEnter(PlayerUnit& player);

private:
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<PlayerUnit>> _collisionEvents;
};

} // namespace Unit
