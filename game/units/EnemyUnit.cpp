#include "game/units/EnemyUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/Bubble.h"
#include "game/units/PlayerUnit.h"
#include "game/units/VisionTrigger.h"

#include <algorithm>
#include <stdexcept>

namespace Unit {

void EnemyUnit::Reflect(engine::Fields<EnemyUnit>& f)
{
    f.Base<BaseUnit>().Field("_enemyUnitData", &EnemyUnit::_enemyUnitData).Field("_trigger", &EnemyUnit::_trigger);
}

void EnemyUnit::Start()
{
    _behaviourHandler = std::make_unique<Behavior::EnemyBehaviourHandler>(BaseUnitData(), _enemyUnitData);
    _behaviourHandler->InitBehaviors();
    // Subscribed after the machine exists, because SetPlayer ends in Handler, which throws without
    // one.
    if (VisionTrigger* trigger = _trigger.Get())
        trigger->OnPlayerEnterEvent += engine::Bind(this, &EnemyUnit::SetPlayer);
    // The end of the enemy's own attack clip makes it win.
    if (Animators::AnimationEventHandler* relay = BaseUnitData().AnimationEventHandler.Get())
        relay->OnFinishAttackEvent += engine::Bind(this, &EnemyUnit::Win);
    OnWinEvent += engine::Bind(this, &EnemyUnit::ShowWinBubble);
}

void EnemyUnit::OnDestroy()
{
    if (VisionTrigger* trigger = _trigger.Get())
        trigger->OnPlayerEnterEvent -= engine::Bind(this, &EnemyUnit::SetPlayer);
}

void EnemyUnit::Update()
{
    if (_isMoving) {
        Moving();
        OvertakeCheck();
    }
    Handler().TickBehavior();
}

void EnemyUnit::FixedUpdate()
{
    Handler().PhysicsTickBehavior();
}

Behavior::EnemyBehaviourHandler& EnemyUnit::Handler() const
{
    if (!_behaviourHandler)
        throw std::logic_error("The enemy unit is used before its first frame.");
    return *_behaviourHandler;
}

void EnemyUnit::SetPlayer(PlayerUnit& player)
{
    // Without this guard a second sighting would bind Win to the player's death again and restart
    // a chase that had ended.
    if (_enemyUnitData.PlayerUnit)
        return;
    _enemyUnitData.PlayerUnit.Reset(&player);
    // Every enemy that has met the player celebrates when it dies; this stays for the rest of the level.
    player.OnDieEvent += engine::Bind(this, &EnemyUnit::Win);
    MoveTo();
}

void EnemyUnit::MoveTo()
{
    _isMoving = true;
    Handler().SetMovingBehavior();
}

// The target is the full offset to the player, not normalised: the chase is faster from far away.
void EnemyUnit::Moving()
{
    Unit::BaseUnitData& data = BaseUnitData();
    const PlayerUnit* player = _enemyUnitData.PlayerUnit.Get();
    if (!player)
        return;
    const glm::vec3 toPlayer = player->BaseUnitData().Root->Position() - data.Root->Position();
    const float t = std::clamp(static_cast<float>(engine::Time::DeltaTime()) * data.SmoothMovingRatio, 0.0f, 1.0f);
    // Closes a fraction of the gap to the offset. With SmoothMovingRatio 5 and a 0.02 s frame t is
    // 0.1, so a direction of zero and an offset of (0, 0, -10) give (0, 0, -1).
    data.MovingDirection += (toPlayer - data.MovingDirection) * t;
}

void EnemyUnit::OvertakeCheck()
{
    const PlayerUnit* player = _enemyUnitData.PlayerUnit.Get();
    if (!player || player->BaseUnitData().Root->Position().z <= BaseUnitData().Root->Position().z)
        return;
    // The chase cannot restart after this, since SetPlayer ignores a second meeting.
    _isMoving = false;
    Handler().SetIdleBehavior();
}

void EnemyUnit::Idle()
{
    Handler().SetIdleBehavior();
}

void EnemyUnit::Attack()
{
    // Ends steering and the overtake check, so Update cannot switch the attack back to idle.
    _isMoving = false;
    Handler().SetAttackBehavior();
}

void EnemyUnit::Win()
{
    Handler().SetWinBehavior();
    OnWin();
}

void EnemyUnit::Die()
{
    // A second punch on a body already falling changes nothing.
    if (!IsAlive())
        return;
    _isMoving = false;
    Handler().SetDeathBehavior();
    // The object is not switched off until the delay has passed, which leaves the thrown ragdoll
    // time to fall.
    StartCoroutine(DeactivateLater());
    OnDie();
}

engine::Routine EnemyUnit::DeactivateLater()
{
    co_await engine::WaitForSeconds{DEACTIVATE_DELAY};
    GetGameObject().SetActive(false);
}

void EnemyUnit::ShowWinBubble()
{
    // A fallen enemy's ragdoll lies on the track: a bubble over it would float over nothing.
    if (!IsAlive())
        return;
    if (Bubble* bubble = _enemyUnitData.Bubble.Get())
        bubble->EnableBubble(true, WIN_BUBBLE_TEXT, WIN_BUBBLE_DELAY);
}

} // namespace Unit
