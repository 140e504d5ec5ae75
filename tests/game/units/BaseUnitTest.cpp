/*
 * Covers what units have in common: their state right after creation, how they look to listeners
 * while dying, and how a fight is decided. TestUnitObject builds each unit with a given power and
 * exposes its parts, so the tests can act on the unit directly and compare the result.
 */
#include "TestUnits.h"
#include "UnitTestScene.h"

using namespace units_test;

namespace {

class BaseUnitTest : public UnitTest
{
};

TEST_F(BaseUnitTest, CreationGivesTheStartPowerWithoutAChangeEventAndFillsRootAndBody)
{
    TestUnitObject made(5.0f);
    // Read before any frame has run, so the power has to be set during creation.
    EXPECT_EQ(made.power->CurrentPowerValue(), 5.0f);
    EXPECT_EQ(made.unit->PowerHandler(), made.power);
    EXPECT_EQ(made.unit->BaseUnitData().Root.Get(), &made.unit->GetTransform());
    EXPECT_EQ(made.unit->BaseUnitData().Body.Get(), made.body);
    // A handler subscribed now sees no change until the power really changes.
    int changes = 0;
    made.power->OnPowerValueChangedEvent += [&changes] { ++changes; };
    // Two frames give start-up code the chance to raise a late change event, which would be
    // counted.
    context.Frames(2);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(made.unit->IsAlive());
}

TEST_F(BaseUnitTest, IsAliveReadsFalseInsideEveryDeathHandler)
{
    // With two handlers the unit has to be dead before the first one is called, not only by the
    // end of the event.
    TestUnitObject made;
    std::vector<bool> seen;
    made.unit->OnDieEvent += [&] { seen.push_back(made.unit->IsAlive()); };
    made.unit->OnDieEvent += [&] { seen.push_back(made.unit->IsAlive()); };
    made.unit->Die();
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(BaseUnitTest, AFightTellsADeadPlayerFromAStrongerOpponent)
{
    using Unit::FightOutcome;
    struct Case
    {
        float player;
        float opponent;
        bool playerDead;
        FightOutcome outcome;
    };
    // The dead player with 20 against 1 would win on power alone, so the check for death has to
    // come before the comparison.
    const Case cases[] = {
        {10.0f, 10.0f, false, FightOutcome::PlayerWins}, // equal power is a win for the player
        {10.0f, 9.0f, false, FightOutcome::PlayerWins},
        {9.0f, 10.0f, false, FightOutcome::OpponentStronger},
        {10.0f, 10.1f, false, FightOutcome::OpponentStronger},
        {20.0f, 1.0f, true, FightOutcome::PlayerAlreadyDead}, // no comparison against a dead player
        {1.0f, 20.0f, true, FightOutcome::PlayerAlreadyDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " vs " + std::to_string(c.opponent));
        TestUnitObject player(c.player, "Player");
        TestUnitObject opponent(c.opponent, "Opponent");
        if (c.playerDead)
            player.unit->Die();
        EXPECT_EQ(Unit::BaseUnit::DecideFight(*player.unit, *opponent.unit), c.outcome);
        // OpponentWins is true for both losing outcomes; a caller that must tell them apart needs
        // DecideFight.
        EXPECT_EQ(Unit::BaseUnit::OpponentWins(*player.unit, *opponent.unit), c.outcome != FightOutcome::PlayerWins);
    }
}

} // namespace
