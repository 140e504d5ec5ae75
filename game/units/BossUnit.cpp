/*
 * Runs the boss as a state machine: the frame and physics callbacks forward to a behaviour
 * handler, while Attack, Win and Die switch its state. Attack ties the boss to one player, whose
 * death then calls Win, which raises OnWinEvent and so shows the bubble. The handler exists only
 * from Start on, and using it earlier throws.
 */
#include "game/units/BossUnit.h"

#include "engine/render/Camera.h"
#include "game/services/MySound.h"
#include "game/units/BossAnimator.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/PlayerUnit.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace Unit {

engine::StaticEvent<> BossUnit::OnBossDieEvent;

void BossUnit::Reflect(engine::Fields<BossUnit>& f)
{
    f.Base<BaseUnit>().Field("_enemyUnitData", &BossUnit::_enemyUnitData);
}

void BossUnit::Start()
{
    _behaviourHandler = std::make_unique<Behavior::EnemyBehaviourHandler>(BaseUnitData(), _enemyUnitData);
    _behaviourHandler->InitBehaviors();
    OnWinEvent += engine::Bind(this, &BossUnit::ShowWinBubble);
    // The ragdoll is optional; without one, nothing here raises OnStopMovingEvent.
    if (EnemyRagdoll* ragdoll = _enemyUnitData.EnemyRagdoll.Get())
        ragdoll->OnStopMovingEvent += engine::Bind(this, &BossUnit::RaiseStopMoving);
}

void BossUnit::OnDestroy()
{
    OnWinEvent -= engine::Bind(this, &BossUnit::ShowWinBubble);
    if (EnemyRagdoll* ragdoll = _enemyUnitData.EnemyRagdoll.Get())
        ragdoll->OnStopMovingEvent -= engine::Bind(this, &BossUnit::RaiseStopMoving);
}

void BossUnit::Update()
{
    Handler().TickBehavior();
}

void BossUnit::FixedUpdate()
{
    Handler().PhysicsTickBehavior();
}

Behavior::EnemyBehaviourHandler& BossUnit::Handler() const
{
    if (!_behaviourHandler)
        throw std::logic_error("The boss unit is used before its first frame.");
    return *_behaviourHandler;
}

void BossUnit::Attack(PlayerUnit& playerUnit)
{
    // The stored player doubles as the "already attacking" mark, so Win is not subscribed twice.
    if (_enemyUnitData.PlayerUnit)
        return;
    _enemyUnitData.PlayerUnit.Reset(&playerUnit);
    playerUnit.OnDieEvent += engine::Bind(this, &BossUnit::Win);
    Handler().SetAttackBehavior();
}

void BossUnit::Win()
{
    Handler().SetWinBehavior();
    OnWin();
}

void BossUnit::Die()
{
    // A second request would announce the death again; the body is already flying.
    if (!IsAlive())
        return;
    // The state changes first, then the alive flag clears, so listeners of both death events find
    // the boss already dead.
    Handler().SetDeathBehavior();
    OnDie();
    OnBossDieEvent.Invoke();
}

void BossUnit::GetHit()
{
    // Heard only from near by: in a story's opening the companion goes on hitting the boss at the far end of the
    // track for the whole run, which would drum through every second of it.
    const engine::Camera* camera = engine::Camera::Main();
    // At exactly 30 metres the hit still sounds; at 31 only the event and the flinch remain.
    // Without a main camera it sounds regardless.
    if (!camera || glm::distance(camera->GetTransform().Position(), GetTransform().Position()) <= HIT_HEARING_DISTANCE)
        Infrastructure::MySound::Play(Infrastructure::MySoundTypes::BossHit);
    OnGetHitEvent.Invoke();
    // A missing or different driver gives null, which skips just the flinch.
    if (auto* driver = dynamic_cast<Animators::BossAnimator*>(BaseUnitData().BaseAnimator.Get()))
        driver->PlayGetHit();
}

void BossUnit::ShowWinBubble()
{
    // The text is set at once, but the bubble starts growing after 0.5 s and takes another 0.5 s.
    if (Bubble* bubble = _enemyUnitData.Bubble.Get())
        bubble->EnableBubble(true, WIN_BUBBLE_TEXT, WIN_BUBBLE_DELAY);
}

void BossUnit::RaiseStopMoving()
{
    OnStopMovingEvent.Invoke();
}

} // namespace Unit
