#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/units/BaseUnitData.h"

namespace Unit {

class Power;

// How a meeting between the player and an opponent ends. A player already dead loses without a fight; an
// opponent with strictly more power wins the fight; otherwise (equal power too) the player wins.
enum class FightOutcome
{
    PlayerWins,
    OpponentStronger,
    PlayerAlreadyDead
};

// Every fighting character: a tuning record, a Power next to it, an alive flag and the win and death events.
// A fight is decided by power: the opponent wins only with strictly more power than the player.
class BaseUnit : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<BaseUnit>& f) { f.Field("_baseUnitData", &BaseUnit::_baseUnitData); }

    engine::Event<> OnWinEvent;
    engine::Event<> OnDieEvent;

    Unit::BaseUnitData& BaseUnitData() { return _baseUnitData; }
    const Unit::BaseUnitData& BaseUnitData() const { return _baseUnitData; }
    // The Power on this object, taken when the unit is created.
    Power* PowerHandler() const { return _powerHandler.Get(); }
    // The unit's own alive flag: false once it has died, and for a destroyed unit.
    bool IsAlive() const { return _isAlive && engine::Object::IsAlive(); }

    // Takes the Power and sets its start value without an event, then fills in Root and Body.
    void Awake() override;

    // The rule of every fight: a dead player loses at once; otherwise the opponent wins only with strictly more
    // power. Equal power is a win for the player.
    static FightOutcome DecideFight(const BaseUnit& player, const BaseUnit& opponent);
    // True for either way the opponent comes out on top; callers that react differently use DecideFight.
    static bool OpponentWins(const BaseUnit& player, const BaseUnit& opponent);

    virtual void Win() = 0;
    virtual void Die() = 0;

protected:
    // For subclasses: raises OnWinEvent.
    void OnWin();
    // For subclasses: clears the alive flag, then raises OnDieEvent.
    void OnDie();

private:
    Unit::BaseUnitData _baseUnitData;
    engine::Ref<Power> _powerHandler;
    bool _isAlive = true;
};

} // namespace Unit
