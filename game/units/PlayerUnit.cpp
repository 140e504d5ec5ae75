/*
 * Drives the player through a level: Start builds the behaviour machine, StartRun begins the run,
 * and SetFinishPoint swaps steering for a walk to a point. Update handles the walk and FixedUpdate
 * the steering, each held back by its own flag and by _isDied, while the machine is ticked
 * whatever the flags say. Steering writes only x, and the walk only bends MovingDirection, which
 * lives in the unit data shared with the behaviours. Power changes go through AddPower and
 * RemovePower, and the latter can end in Die.
 */
#include "game/units/PlayerUnit.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/services/MySound.h"
#include "game/units/CameraEvents.h"
#include "game/units/IPlayerAura.h"
#include "game/units/IPowerCollector.h"
#include "game/units/IPowerView.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerAnimator.h"
#include "game/units/Power.h"
#include "game/units/SwipeController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

namespace Unit {

engine::StaticEvent<PlayerUnit&, float> PlayerUnit::OnChangePower;

namespace {

// Fraction of the way covered per physics step at `rate`, as the steering formulas use it.
float StepFraction(float rate)
{
    // The clamp prevents overshooting: with a physics step of 0.02 s a rate of 10 gives 0.2, and a
    // rate of 60 gives 1 instead of 1.2.
    return std::clamp(static_cast<float>(engine::Time::FixedDeltaTime()) * rate, 0.0f, 1.0f);
}

} // namespace

void PlayerUnit::Reflect(engine::Fields<PlayerUnit>& f)
{
    f.Base<BaseUnit>()
        .Field("_playerUnitData", &PlayerUnit::_playerUnitData)
        .Field("_collector", &PlayerUnit::_collector)
        .Field("_swipeController", &PlayerUnit::_swipeController)
        .Field("_powerView", &PlayerUnit::_powerView);
}

void PlayerUnit::Start()
{
    if (IPowerView* view = _powerView.Get())
        view->Hide0PowerView();
    Init();
}

void PlayerUnit::Init()
{
    // The machine holds the unit data by reference. Its map is empty until InitBehaviors runs, and
    // a switch before that would throw.
    _behaviourHandler = std::make_unique<Behavior::PlayerBehaviourHandler>(BaseUnitData());
    _behaviourHandler->InitBehaviors();
    if (IPowerCollector* collector = _collector.Get())
        collector->PowerCollectEvent() += engine::Bind(this, &PlayerUnit::AddPower);
    CameraEvents::OnFinalCameraEnabling += engine::Bind(this, &PlayerUnit::DisableSaws);
}

void PlayerUnit::OnDisable()
{
    // Without this the last sideways tween could go on moving the body after the unit is disabled.
    _movingTween.Kill();
    CameraEvents::OnFinalCameraEnabling -= engine::Bind(this, &PlayerUnit::DisableSaws);
}

void PlayerUnit::Update()
{
    // The direction and the arrival check come before the tick, so the behaviour ticked in this
    // frame works with the new direction, or is already idle if the point was reached.
    if (_isMovingTo && !_isDied) {
        Moving();
        CheckForReachPoint();
    }
    Handler().TickBehavior();
}

void PlayerUnit::FixedUpdate()
{
    Handler().PhysicsTickBehavior();
    if (_isRunning && !_isDied)
        Run();
}

Behavior::PlayerBehaviourHandler& PlayerUnit::Handler() const
{
    // Init creates the machine from Start, so calls such as StartRun or Idle made before then end
    // here.
    if (!_behaviourHandler)
        throw std::logic_error("The player unit is used before its first frame.");
    return *_behaviourHandler;
}

void PlayerUnit::StartRun()
{
    _isRunning = true;
    // Clearing the flag lets steering, power changes and a later death work again; the power value
    // itself is not reset.
    _isDied = false;
    Handler().SetMovingBehavior();
    if (IPowerView* view = _powerView.Get())
        view->ShowPowerView();
    BaseUnitData().MovingDirection = BaseUnitData().DefaultMoveDirection;
}

void PlayerUnit::Run()
{
    engine::Rigidbody& body = *BaseUnitData().Body;
    // With x = 1, a step of -0.1, a sensitivity of 10 and t = 0.2, the full goal is 2 and the
    // target for this physics step is 1.2.
    const float x = body.Position().x;
    const float step = _swipeController->SwipeStep();
    const float t = StepFraction(_playerUnitData.SideSpeed);
    // A drag to the right gives a negative step and moves the player toward larger world x.
    float target = x + ((x - step * _playerUnitData.SwipeSensitivity) - x) * t;
    // The limit applies to the target, not to the body's present position. With both borders at
    // their default of 0 the target is held at x = 0.
    if (target < _playerUnitData.SideBorders.x)
        target = _playerUnitData.SideBorders.x;
    if (target > _playerUnitData.SideBorders.y)
        target = _playerUnitData.SideBorders.y;
    // At a SideSpeed of 10 the tween lasts 0.1 s, longer than a 0.02 s physics step, so the old
    // one must go first or two tweens would write x at once. SideSpeed is a divisor and has to be
    // above 0.
    _movingTween.Kill();
    _movingTween = MoveSideways(body, target, 1.0f / _playerUnitData.SideSpeed);
}

engine::Tween PlayerUnit::MoveSideways(engine::Rigidbody& body, float targetX, float duration)
{
    // Only x is tweened: the body's own y and z are read at every write, so the tween never pulls the run back
    // against the forward push or holds the body up against gravity.
    // The tween is the body's own and never runs once the body is gone, so a plain pointer is safe here; it also
    // fits inside the callbacks, which are remade every physics step and would otherwise each take the heap.
    engine::Rigidbody* target = &body;
    return engine::Tweens::To(
        body, [target] { return target->Position().x; },
        [target](float newX) {
            glm::vec3 position = target->Position();
            position.x = newX;
            target->MovePosition(position);
        },
        targetX, duration);
}

void PlayerUnit::Moving()
{
    Unit::BaseUnitData& data = BaseUnitData();
    const glm::vec3 current = data.MovingDirection;
    // toPoint keeps its full length, so a distant point bends the direction more strongly than a
    // near one. From (0, 0, 1) with toPoint (3, 0, 4) and t = 0.1, the vector to normalize is
    // (0.3, 0, 1.3).
    const glm::vec3 toPoint = _playerUnitData.FinishPoint->Position() - data.Root->Position();
    const float t = StepFraction(data.SmoothMovingRatio * 10.0f);
    data.MovingDirection = Behavior::MovingBehavior::NormalizedOrZero(current + (toPoint - current) * t);
}

void PlayerUnit::CheckForReachPoint()
{
    Unit::BaseUnitData& data = BaseUnitData();
    const glm::vec3 root = data.Root->Position();
    if (glm::distance(root, _playerUnitData.FinishPoint->Position()) > REACH_DISTANCE)
        return;
    // Cleared before the event, so arrival is reported once per SetFinishPoint, and a listener
    // that sets another point does not have its flag wiped.
    _isMovingTo = false;
    Handler().SetIdleBehavior();
    // The target lies one unit along +z from the root, so the model turns toward world +z and not
    // toward the finish point.
    if (engine::Transform* model = data.ModelTransform.Get())
        engine::Tweens::LookAt(*model, root + glm::vec3(0.0f, 0.0f, 1.0f), REACH_TURN_DURATION, glm::vec3(0, 1, 0));
    OnReachFinishPointEvent.Invoke();
}

void PlayerUnit::AddPower(float powerValue)
{
    if (_isDied)
        return;
    // Raised first, so a listener that reads the power still finds the old value.
    OnChangePower.Invoke(*this, powerValue);
    PowerHandler()->AddPowerValue(powerValue);
}

void PlayerUnit::RemovePower(float powerValue)
{
    if (_isDied)
        return;
    // The amount announced is the one asked for, not the one applied: removing 8 from a power of 5
    // announces -8, leaves 0 and leads to Die.
    OnChangePower.Invoke(*this, -powerValue);
    PowerHandler()->RemovePowerValue(powerValue);
    if (PowerHandler()->CurrentPowerValue() <= 0.0f)
        Die();
}

void PlayerUnit::Attack(BaseUnit& enemyUnit)
{
    auto* driver = dynamic_cast<Animators::PlayerAnimator*>(BaseUnitData().BaseAnimator.Get());
    if (!driver)
        return;
    // Compares world x only: an enemy at 1 and a player at 2 give -1, a left punch. Equal x gives
    // false.
    const bool leftPunch = enemyUnit.GetTransform().Position().x - GetTransform().Position().x < 0.0f;
    driver->PlayAttack(leftPunch);
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::Punch);
}

void PlayerUnit::AttackBoss()
{
    if (auto* driver = dynamic_cast<Animators::PlayerAnimator*>(BaseUnitData().BaseAnimator.Get()))
        driver->StartBossAttack();
}

void PlayerUnit::SetFinishPoint(engine::Transform& finishPoint)
{
    // The behaviour is not switched here: the walk relies on the moving behaviour that StartRun
    // made current.
    _isRunning = false;
    _playerUnitData.FinishPoint.Reset(&finishPoint);
    _isMovingTo = true;
}

void PlayerUnit::Idle()
{
    _isRunning = false;
    Handler().SetIdleBehavior();
}

void PlayerUnit::RotateTo(glm::vec3 point)
{
    engine::Transform& root = GetTransform();
    engine::Tweens::LookAt(root, glm::vec3(point.x, root.Position().y, point.z), ROTATE_DURATION);
}

void PlayerUnit::RotateModelTo(glm::vec3 point)
{
    const float y = GetTransform().Position().y;
    engine::Tweens::LookAt(*BaseUnitData().ModelTransform, glm::vec3(point.x, y, point.z), ROTATE_DURATION);
}

void PlayerUnit::OnFinish()
{
    // Both routines count from this call, so the saws go off at 0.3 s and OnFinishEvent comes at
    // 2.6 s, not 2.9 s.
    StartCoroutine(DelayedSawsDisableRoutine());
    Win();
    StartCoroutine(DelayedFinishEvent());
}

void PlayerUnit::Win()
{
    Handler().SetWinBehavior();
    OnWin();
}

void PlayerUnit::Die()
{
    if (_isDied)
        return;
    // Set before the switch and OnDie, so a nested call to Die or RemovePower from there returns
    // at once.
    _isDied = true;
    Handler().SetDeathBehavior();
    OnDie();
}

void PlayerUnit::DisableSaws()
{
    StartCoroutine(DelayedSawsDisableRoutine());
}

engine::Routine PlayerUnit::DelayedFinishEvent()
{
    co_await engine::WaitForSeconds{FINISH_EVENT_DELAY};
    OnFinishEvent.Invoke();
}

engine::Routine PlayerUnit::DelayedSawsDisableRoutine()
{
    co_await engine::WaitForSeconds{SAWS_DISABLE_DELAY};
    // The references are looked up after the wait because their objects may have gone in the
    // meantime; empty ones are skipped.
    if (IPlayerAura* aura = _playerUnitData.Aura.Get())
        aura->DisableAllParticles();
    for (const engine::Ref<engine::GameObject>& saw : _playerUnitData.Saws)
        if (engine::GameObject* object = saw.Get())
            object->SetActive(false);
}

} // namespace Unit
