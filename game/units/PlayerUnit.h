#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/units/BaseUnit.h"
#include "game/units/PlayerBehaviourHandler.h"
#include "game/units/PlayerUnitData.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Unit {

class IPowerCollector;
class IPowerView;
class SwipeController;

// The player's character. Once the run starts it runs along DefaultMoveDirection on its own and drags steer it
// sideways within SideBorders; collectables, obstacles and fights change its power; at the end of the track a
// finisher walks it to a finish point, and OnFinish makes it celebrate and end the level.
class PlayerUnit : public BaseUnit
{
public:
    // Seconds from OnFinish to OnFinishEvent.
    static constexpr double FINISH_EVENT_DELAY = 2.6;
    // Seconds before the saws and the aura go off at the end.
    static constexpr double SAWS_DISABLE_DELAY = 0.3;
    // Distance to the finish point at which it counts as reached.
    static constexpr float REACH_DISTANCE = 0.2f;
    static constexpr float REACH_TURN_DURATION = 0.25f;
    static constexpr float ROTATE_DURATION = 0.5f;

    static void Reflect(engine::Fields<PlayerUnit>& f);

    // Raised FINISH_EVENT_DELAY seconds after OnFinish; the level is won.
    engine::Event<> OnFinishEvent;
    engine::Event<> OnReachFinishPointEvent;
    // Raised before every change of the player's power, with the signed amount.
    static engine::StaticEvent<PlayerUnit&, float> OnChangePower;

    Unit::PlayerUnitData& PlayerUnitData() { return _playerUnitData; }
    const Unit::PlayerUnitData& PlayerUnitData() const { return _playerUnitData; }
    bool IsRunning() const { return _isRunning; }
    bool IsMovingTo() const { return _isMovingTo; }
    bool IsDied() const { return _isDied; }
    Behavior::PlayerBehaviourHandler* BehaviourHandler() const { return _behaviourHandler.get(); }

    void Start() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    void StartRun();
    // Ignored once dead. Announces the amount, then adds it.
    void AddPower(float powerValue);
    // Ignored once dead. Announces the negative amount, removes it (down to 0 at most) and dies at 0.
    void RemovePower(float powerValue);
    // A punch toward the enemy on the attack layer; the run goes on underneath.
    void Attack(BaseUnit& enemyUnit);
    void AttackBoss();
    // Stops steering and walks to the point along the moving behaviour.
    void SetFinishPoint(engine::Transform& finishPoint);
    void Idle();
    // Turns the whole player toward the point, level with it.
    void RotateTo(glm::vec3 point);
    // Turns the model toward the point, level with the player.
    void RotateModelTo(glm::vec3 point);
    // Celebrates, and raises OnFinishEvent FINISH_EVENT_DELAY seconds later.
    void OnFinish();
    void Win() override;
    void Die() override;
    // Switches the saws and the aura off SAWS_DISABLE_DELAY seconds from now; harmless to repeat. The final shot
    // asks for it, and story endings that never enable that shot call it themselves.
    void DisableSaws();

private:
    void Init();
    Behavior::PlayerBehaviourHandler& Handler() const;
    void Run();
    static engine::Tween MoveSideways(engine::Rigidbody& body, float targetX, float duration);
    void Moving();
    void CheckForReachPoint();
    engine::Routine DelayedFinishEvent();
    engine::Routine DelayedSawsDisableRoutine();

    Unit::PlayerUnitData _playerUnitData;
    engine::Ref<IPowerCollector> _collector;
    engine::Ref<SwipeController> _swipeController;
    engine::Ref<IPowerView> _powerView;
    std::unique_ptr<Behavior::PlayerBehaviourHandler> _behaviourHandler;
    bool _isRunning = false;
    bool _isMovingTo = false;
    engine::Tween _movingTween;
    bool _isDied = false;
};

} // namespace Unit
