#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/units/BaseUnit.h"
#include "game/units/EnemyBehaviourHandler.h"
#include "game/units/EnemyUnitData.h"

#include <memory>

namespace Unit {

class PlayerUnit;

// The boss waiting at the finish. It never chases: the finale decides whether it attacks the player or takes the
// player's punches and is thrown down the track as a ragdoll, which stays in the scene until it rests.
class BossUnit : public BaseUnit
{
public:
    static constexpr float WIN_BUBBLE_DELAY = 0.5f;
    static constexpr const char* WIN_BUBBLE_TEXT = "NOOB";
    // Metres from the camera within which a hit on the boss is heard.
    static constexpr float HIT_HEARING_DISTANCE = 30.0f;

    static void Reflect(engine::Fields<BossUnit>& f);

    // Raised when any boss dies.
    static engine::StaticEvent<> OnBossDieEvent;
    // Raised at every hit the boss takes.
    engine::Event<> OnGetHitEvent;
    // Raised when the ragdoll of the dead boss has come to rest.
    engine::Event<> OnStopMovingEvent;

    Unit::EnemyUnitData& EnemyUnitData() { return _enemyUnitData; }
    const Unit::EnemyUnitData& EnemyUnitData() const { return _enemyUnitData; }
    Behavior::EnemyBehaviourHandler* BehaviourHandler() const { return _behaviourHandler.get(); }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // Attacks the player once; a boss that already names a player ignores the call. The boss wins when the
    // player dies.
    void Attack(PlayerUnit& playerUnit);
    void Win() override;
    // Throws the ragdoll: away from the player it attacked, or along the track and up. A dead boss stays dead.
    void Die() override;
    // A flinch with the hit effect, from a punch of the player or of the companion.
    void GetHit();

private:
    Behavior::EnemyBehaviourHandler& Handler() const;
    void ShowWinBubble();
    void RaiseStopMoving();

    Unit::EnemyUnitData _enemyUnitData;
    std::unique_ptr<Behavior::EnemyBehaviourHandler> _behaviourHandler;
};

} // namespace Unit
