/*
 * Decides a fight when an enemy enters the checker's trigger and leaves the timing of its result
 * to animation events. If the enemy is stronger, its own punch event kills the player and its
 * finish event makes it win. If the player wins, the enemy is kept in a pending list until the
 * player's punch event, which hands over its power and kills it. Handlers put on the enemy's
 * events are withdrawn when it leaves the trigger.
 */
#include "game/units/AttackTrigger.h"

#include "game/units/AnimationEventHandler.h"
#include "game/units/EnemyUnit.h"
#include "game/units/FightEvents.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

#include <algorithm>

namespace Unit {

void AttackTrigger::Reflect(engine::Fields<AttackTrigger>& f)
{
    f.Field("_player", &AttackTrigger::_player).Field("_checker", &AttackTrigger::_checker);
}

void AttackTrigger::Awake()
{
    _collisionEvents = std::make_unique<Common::CollisionEvents<EnemyUnit>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &AttackTrigger::StartFight);
    _collisionEvents->OnTargetTriggerExitEvent += engine::Bind(this, &AttackTrigger::EnemyOut);
    // Room for the punches of a crowd, made with the level rather than in the first fights.
    _pendingPunches.reserve(8);
}

void AttackTrigger::OnDestroy()
{
    // The wrapper is made in Awake, so without it there are no trigger handlers to remove.
    if (_collisionEvents) {
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &AttackTrigger::StartFight);
        _collisionEvents->OnTargetTriggerExitEvent -= engine::Bind(this, &AttackTrigger::EnemyOut);
    }
    if (engine::Event<>* punch = PlayerPunchEvent())
        for (const PendingPunch& pending : _pendingPunches)
            *punch -= pending.handler;
    _pendingPunches.clear();
}

// Gives null when the player is gone or has no animation event handler; callers then leave out the
// subscribing or unsubscribing.
engine::Event<>* AttackTrigger::PlayerPunchEvent() const
{
    PlayerUnit* player = _player.Get();
    if (!player)
        return nullptr;
    Animators::AnimationEventHandler* relay = player->BaseUnitData().AnimationEventHandler.Get();
    return relay ? &relay->OnPunchEvent : nullptr;
}

void AttackTrigger::StartFight(EnemyUnit& enemy)
{
    PlayerUnit& player = *_player;
    switch (BaseUnit::DecideFight(player, enemy)) {
    case FightOutcome::PlayerAlreadyDead:
        enemy.Win();
        return;
    case FightOutcome::OpponentStronger: {
        enemy.Attack();
        if (Animators::AnimationEventHandler* relay = enemy.BaseUnitData().AnimationEventHandler.Get()) {
            // Bound by object and method, so EnemyOut can remove the handler by building an equal
            // one instead of storing it.
            relay->OnPunchEvent += engine::Bind(&player, &PlayerUnit::Die);
            relay->OnFinishAttackEvent += engine::Bind(&enemy, &EnemyUnit::Win);
        }
        return;
    }
    case FightOutcome::PlayerWins:
        player.Attack(enemy);
        WaitForPlayerPunch(enemy);
        return;
    }
}

// One handler per enemy until the punch lands: an enemy that bounces out and back in before the punch is still
// taken once, not twice.
void AttackTrigger::WaitForPlayerPunch(EnemyUnit& enemy)
{
    engine::Event<>* punch = PlayerPunchEvent();
    if (!punch)
        return;
    const bool waiting = std::any_of(_pendingPunches.begin(), _pendingPunches.end(),
                                     [&](const PendingPunch& pending) { return pending.enemy.Get() == &enemy; });
    if (waiting)
        return;
    // The handler finds its entry by id because positions in the list shift as other punches are
    // erased. It holds a reference to the trigger rather than a bare pointer, so a call after the
    // trigger is destroyed does nothing.
    const uint64_t id = ++_nextPunchId;
    engine::Ref<AttackTrigger> self(this);
    PendingPunch pending{id, engine::Ref<EnemyUnit>(&enemy), [self, id] {
                             if (AttackTrigger* trigger = self.Get())
                                 trigger->OnPlayerPunch(id);
                         }};
    *punch += pending.handler;
    _pendingPunches.push_back(std::move(pending));
}

void AttackTrigger::OnPlayerPunch(uint64_t id)
{
    auto found = std::find_if(_pendingPunches.begin(), _pendingPunches.end(),
                              [&](const PendingPunch& pending) { return pending.id == id; });
    if (found == _pendingPunches.end())
        return;
    // Moved out before the erase, which destroys the entry, because the handler is still needed to
    // unsubscribe. With the entry gone first, another call with the same id returns early and the
    // power is added once.
    PendingPunch pending = std::move(*found);
    _pendingPunches.erase(found);
    if (engine::Event<>* punch = PlayerPunchEvent())
        *punch -= pending.handler;
    // An enemy destroyed between the start of the fight and the punch gives no power and no landed
    // event.
    EnemyUnit* enemy = pending.enemy.Get();
    if (!enemy)
        return;
    // The power taken is the enemy's at the punch frame, not at the start of the fight.
    _player->AddPower(enemy->PowerHandler()->CurrentPowerValue());
    // Comes after the power is read, so nothing done on death can change the amount taken.
    enemy->Die();
    if (Animators::AnimationEventHandler* relay = _player->BaseUnitData().AnimationEventHandler.Get())
        FightEvents::OnPunchLanded.Invoke(relay->GetTransform(), enemy->GetTransform());
}

// Leaves a pending player punch alone: an enemy knocked out of the trigger before the punch lands
// is still taken by OnPlayerPunch.
void AttackTrigger::EnemyOut(EnemyUnit& enemy)
{
    if (Animators::AnimationEventHandler* relay = enemy.BaseUnitData().AnimationEventHandler.Get()) {
        // Without a player the Die handler cannot be rebuilt for removal, so only that step is
        // skipped; the Win handler is still removed.
        if (PlayerUnit* player = _player.Get())
            relay->OnPunchEvent -= engine::Bind(player, &PlayerUnit::Die);
        relay->OnFinishAttackEvent -= engine::Bind(&enemy, &EnemyUnit::Win);
    }
    enemy.Idle();
}

} // namespace Unit
