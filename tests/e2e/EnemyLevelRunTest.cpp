#include "support/FlowTestScene.h"

#include "engine/platform/Input.h"
#include "game/flow/Level.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

using namespace flow_test;

namespace {

class EnemyLevelRunTest : public FlowTest
{
};

// The second shipped track, played headless: one long drag at the start takes the player to the right lane, where
// the stronger enemy sees it, runs at it and knocks it out; the level is lost.
TEST_F(EnemyLevelRunTest, TheRightLaneMeetsAStrongerEnemyAndLosesTheLevel)
{
    const std::vector<engine::GameObject*> roots = Build(R"([{"name": "Level2", "prefab": "levels/Level2.json"}])");
    auto* level = roots[0]->GetComponent<Infrastructure::Level>();
    Unit::PlayerUnit* player = level->Player();
    EventTimes losing(level->OnLevelLosing);
    float powerAtDeath = -1.0f;
    player->OnDieEvent += [&] { powerAtDeath = player->PowerHandler()->CurrentPowerValue(); };
    context.Frame();
    level->StartGameProcess();
    const glm::vec2 from(540.0f, 600.0f);
    engine::Input::QueuePointer(engine::PointerPhase::Down, from);
    context.Frame();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::QueuePointer(engine::PointerPhase::Move, from + glm::vec2(54.0f * float(i), 0.0f));
        context.Frame();
    }
    engine::Input::QueuePointer(engine::PointerPhase::Up, from + glm::vec2(540.0f, 0.0f));
    for (int frame = 0; frame < 60 * 12 && losing.Count() == 0; ++frame)
        context.Frame();

    ASSERT_FALSE(player->IsAlive());
    EXPECT_GT(powerAtDeath, 0.0f) << "knocked out by a punch, not cut to nothing";
    bool beatenByAStrongerOne = false;
    for (Unit::EnemyUnit* enemy : roots[0]->GetComponentsInChildren<Unit::EnemyUnit>(true))
        if (enemy->IsAlive() && enemy->PowerHandler()->CurrentPowerValue() > powerAtDeath &&
            enemy->EnemyUnitData().PlayerUnit)
            beatenByAStrongerOne = true;
    EXPECT_TRUE(beatenByAStrongerOne);
    EXPECT_EQ(losing.Count(), 1u);
    ExpectNoErrors();
}

} // namespace
