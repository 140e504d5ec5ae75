#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Unit {

class EnemyUnit;
class PlayerUnit;

// The player's reach: an enemy entering it is fought at once. A stronger enemy swings and its punch frame kills
// the player; otherwise the player punches, and at the player's punch frame it takes the enemy's power and the
// enemy dies.
class AttackTrigger : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<AttackTrigger>& f);

    void Awake() override;
    void OnDestroy() override;

    void StartFight(EnemyUnit& enemy);
    void EnemyOut(EnemyUnit& enemy);

    // Enemies the player has engaged whose punch has not landed yet.
    size_t PendingPunchCount() const { return _pendingPunches.size(); }

private:
    struct PendingPunch
    {
        uint64_t id;
        engine::Ref<EnemyUnit> enemy;
        engine::Event<>::Handler handler;
    };

    engine::Event<>* PlayerPunchEvent() const;
    void WaitForPlayerPunch(EnemyUnit& enemy);
    void OnPlayerPunch(uint64_t id);

    engine::Ref<PlayerUnit> _player;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<EnemyUnit>> _collisionEvents;
    std::vector<PendingPunch> _pendingPunches;
    uint64_t _nextPunchId = 0;
};

} // namespace Unit
