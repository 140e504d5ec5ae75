#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/units/BaseUnit.h"
#include "game/units/EnemyBehaviourHandler.h"
#include "game/units/EnemyUnitData.h"

#include <memory>

namespace Unit {

class PlayerUnit;
class VisionTrigger;

// An enemy on the track. It waits until its sight volume reports the player, then runs at it; the player's fight
// volume decides the fight (AttackTrigger). A player that gets past it ends the chase for good.
class EnemyUnit : public BaseUnit
{
public:
    // Seconds from death until the enemy's object is switched off.
    static constexpr double DEACTIVATE_DELAY = 3.0;
    static constexpr float WIN_BUBBLE_DELAY = 0.5f;
    static constexpr const char* WIN_BUBBLE_TEXT = "LOSER";

    static void Reflect(engine::Fields<EnemyUnit>& f);

    Unit::EnemyUnitData& EnemyUnitData() { return _enemyUnitData; }
    const Unit::EnemyUnitData& EnemyUnitData() const { return _enemyUnitData; }
    bool IsMoving() const { return _isMoving; }
    Behavior::EnemyBehaviourHandler* BehaviourHandler() const { return _behaviourHandler.get(); }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // The first meeting only: remembers the player, celebrates when it dies, and starts the chase.
    void SetPlayer(PlayerUnit& player);
    void Idle();
    void Attack();
    void Win() override;
    void Die() override;

private:
    Behavior::EnemyBehaviourHandler& Handler() const;
    void MoveTo();
    void Moving();
    void OvertakeCheck();
    void ShowWinBubble();
    engine::Routine DeactivateLater();

    Unit::EnemyUnitData _enemyUnitData;
    engine::Ref<VisionTrigger> _trigger;
    std::unique_ptr<Behavior::EnemyBehaviourHandler> _behaviourHandler;
    bool _isMoving = false;
};

} // namespace Unit
