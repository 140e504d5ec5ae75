/*
 * Plays out fights between the player and enemies built from their prefabs, from the first meeting
 * to the ragdoll being switched off. The usual path is Make, then StartFight on the fight volume,
 * then OnPunch on the relay of the side that should win. StartFight picks the side by comparing
 * powers, but death and power gain wait for the punch frame, so tests can change things in
 * between. SetPlayer stands for an enemy seeing the player, which starts the chase and ties the
 * enemy to the player's death. Other tests pin down the numbers behind steering, turning and the
 * ragdoll's push.
 */
#include "UnitTestScene.h"

#include "engine/animation/Animator.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/AttackTrigger.h"
#include "game/units/BaseAnimator.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyAttackBehavior.h"
#include "game/units/EnemyDeathBehavior.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/EnemyUnit.h"
#include "game/units/IdleBehavior.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/WinBehavior.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

#include <string>
#include <utility>
#include <vector>

using namespace units_test;

namespace {

// The real player and enemy prefabs on a floor. Fights are started the way the fight volume starts them, and the
// punch frames are fired through the relays the clips call.
class EnemyFightTest : public UnitTest
{
protected:
    // Enemies far down the track (out of sight of the player) unless placed otherwise.
    void Make(float playerPower, const std::vector<std::pair<float, glm::vec3>>& enemies)
    {
        // The order of this array fixes the root indices used below: the floor is 0, the player 1,
        // and the enemies start at 2. A new object has to go after the enemies or the indices must
        // change.
        std::string objects = std::string("[") + FLOOR + R"(, {"name": "Player", "prefab": "prefabs/Player.json"})";
        for (size_t i = 0; i < enemies.size(); ++i)
            objects += fmt::format(R"(, {{"name": "Enemy{}", "prefab": "prefabs/Enemy.json",
                "transform": {{"position": [{}, 0, {}], "rotation": [0, 180, 0]}},
                "overrides": [{{"path": "", "component": "EnemyUnit",
                                "fields": {{"_baseUnitData": {{"StartPowerValue": {}}}}}}}]}})",
                                   i, enemies[i].second.x, enemies[i].second.z, enemies[i].first);
        const std::vector<engine::GameObject*> roots = Build(objects + "]");
        player = roots[1]->GetComponent<Unit::PlayerUnit>();
        // The player's power is set on the live component after the build, while each enemy gets
        // its own through the StartPowerValue override in the scene text.
        player->PowerHandler()->SetDefaultPowerValue(playerPower);
        fightZone = roots[1]->GetComponentInChildren<Unit::AttackTrigger>();
        // The parameter hides the member of the same name, hence this->. Enemies are appended, so
        // a test that calls Make more than once has to clear the member first, or Enemy() would
        // still return one from the earlier scene.
        for (size_t i = 0; i < enemies.size(); ++i)
            this->enemies.push_back(roots[2 + i]->GetComponent<Unit::EnemyUnit>());
        context.Frame();
    }

    Unit::EnemyUnit& Enemy(size_t i = 0) { return *enemies[i]; }
    Animators::AnimationEventHandler& PlayerRelay() { return *player->BaseUnitData().AnimationEventHandler; }
    Animators::AnimationEventHandler& EnemyRelay(size_t i = 0)
    {
        return *Enemy(i).BaseUnitData().AnimationEventHandler;
    }
    Unit::Bubble& BubbleOf(size_t i) { return *Enemy(i).EnemyUnitData().Bubble; }
    float Power() const { return player->PowerHandler()->CurrentPowerValue(); }

    Unit::PlayerUnit* player = nullptr;
    Unit::AttackTrigger* fightZone = nullptr;
    std::vector<Unit::EnemyUnit*> enemies;
};

// 60 units from the player, so that no meeting happens by itself and the test decides when the
// fight starts.
constexpr glm::vec3 FAR_AWAY{0.0f, 0.0f, 60.0f};

TEST_F(EnemyFightTest, TheStrongerUnitWinsAndEqualPowerIsAWinForThePlayer)
{
    struct Case
    {
        float player;
        float enemy;
        bool playerWins;
    };
    // The first case pins the tie, which goes to the player. The third loses by only half a point,
    // so powers must be compared as fractions and not rounded.
    const Case cases[] = {{10, 10, true}, {10, 4, true}, {10, 10.5f, false}, {3, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("player {} vs enemy {}", c.player, c.enemy));
        // The enemies of the previous case were destroyed at the end of the loop body, so their
        // pointers must go before Make adds new ones.
        enemies.clear();
        Make(c.player, {{c.enemy, FAR_AWAY}});
        Unit::EnemyUnit& enemy = Enemy();
        // Only decides who will strike. The outcome checked below comes from the OnPunch call on
        // the winner's relay.
        fightZone->StartFight(enemy);
        // The player's punch lands in the first case; the enemy's in the second.
        (c.playerWins ? PlayerRelay() : EnemyRelay()).OnPunch();
        EXPECT_EQ(enemy.IsAlive(), !c.playerWins);
        EXPECT_EQ(player->IsAlive(), c.playerWins);
        // A win adds the enemy's power, so 10 against 4 ends at 14. A loss leaves the player's
        // power as it was.
        EXPECT_FLOAT_EQ(Power(), c.playerWins ? c.player + c.enemy : c.player);
        EXPECT_EQ(enemy.BehaviourHandler()->IsCurrent<Behavior::EnemyDeathBehavior>(), c.playerWins);
        EXPECT_EQ(enemy.BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>(), !c.playerWins);
        if (!c.playerWins) {
            // The end of the enemy's swing is its win.
            EnemyRelay().OnFinishAttack();
            EXPECT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
        }
        // The whole scene is removed at once, so the next case does not build a second player and
        // floor beside the old ones.
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
    }
}

TEST_F(EnemyFightTest, ARunIntoAWeakerEnemyIsWonByThePhysicsAndThePunchClipAlone)
{
    // Nothing started by hand: the player runs, the enemy sees it and comes, the fight volume meets it and the
    // player's punch clip lands.
    Make(10, {{4, glm::vec3(0.0f, 0.0f, 8.0f)}});
    Unit::EnemyUnit& enemy = Enemy();
    // Subscribed before the run starts, because the loop below ends on this count.
    EventTimes died(enemy.OnDieEvent);
    bool chased = false;
    player->StartRun();
    // The limit of 360 frames is six seconds at 60 frames per second. It turns a fight that does
    // not happen into a failure instead of an endless loop.
    for (int frame = 0; frame < 60 * 6 && died.Count() == 0; ++frame) {
        context.Frame();
        // Latched over the run, since the enemy may no longer be moving by the time it dies.
        chased = chased || enemy.IsMoving();
    }
    ASSERT_EQ(died.Count(), 1u) << "the fight never ended";
    EXPECT_TRUE(chased) << "the enemy came at the player";
    EXPECT_TRUE(player->IsAlive());
    EXPECT_FLOAT_EQ(Power(), 14.0f);
    EXPECT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::EnemyDeathBehavior>());
    // The ragdoll needs some time to fly before its spine can be compared with the player's
    // position.
    context.RunSeconds(0.3);
    EXPECT_GT(enemy.EnemyUnitData().EnemyRagdoll->Spine()->Position().z, player->GetTransform().Position().z)
        << "thrown ahead, away from the player";
}

TEST_F(EnemyFightTest, TheGainIsTheEnemyPowerAtThePunchFrameAnnouncedFirst)
{
    Make(10, {{4, FAR_AWAY}});
    Unit::EnemyUnit& enemy = Enemy();
    // Both handlers write to one list, which makes their order visible. Each also records the
    // power at the moment of its call: the announcement still sees 10, the change event already
    // sees 17.
    std::vector<std::string> order;
    Unit::PlayerUnit::OnChangePower += [&](Unit::PlayerUnit&, float amount) {
        order.push_back(fmt::format("announce {} at power {}", amount, Power()));
    };
    player->PowerHandler()->OnPowerValueChangedEvent += [&] { order.push_back(fmt::format("power {}", Power())); };
    fightZone->StartFight(enemy);
    // The enemy had 4 when the fight began. The gain must be read at the punch, so the player ends
    // at 10 + 7 = 17 and not at 14.
    enemy.PowerHandler()->SetDefaultPowerValue(7); // changed between the fight's start and the punch
    EXPECT_TRUE(order.empty()) << "nothing is gained before the punch lands";
    PlayerRelay().OnPunch();
    EXPECT_EQ(order, (std::vector<std::string>{"announce 7 at power 10", "power 17"}));
    PlayerRelay().OnPunch();
    EXPECT_EQ(order.size(), 2u) << "the handler is one-shot";
}

TEST_F(EnemyFightTest, EnemiesEngagedBeforeOnePunchAllDieAtIt)
{
    Make(10, {{3, FAR_AWAY}, {4, FAR_AWAY + glm::vec3(1, 0, 0)}});
    fightZone->StartFight(Enemy(0));
    fightZone->StartFight(Enemy(1));
    // Leaving the volume before the punch does not spare an enemy; coming back does not make it count twice.
    fightZone->EnemyOut(Enemy(1));
    // The second enemy is now engaged for the second time. The expected total is 10 + 3 + 4 = 17;
    // counting it twice would give 21.
    fightZone->StartFight(Enemy(1));
    EXPECT_TRUE(Enemy(0).IsAlive());
    PlayerRelay().OnPunch();
    EXPECT_FALSE(Enemy(0).IsAlive());
    EXPECT_FALSE(Enemy(1).IsAlive());
    EXPECT_FLOAT_EQ(Power(), 17.0f);
    EXPECT_EQ(fightZone->PendingPunchCount(), 0u);
}

TEST_F(EnemyFightTest, AStrongerEnemyKillsThePlayerAndEveryEnemyThatMetItWins)
{
    // Only the first enemy is stronger than the player's 5. The other two have equal power and
    // differ only in whether they are given the player below.
    Make(5, {{12, FAR_AWAY}, {2, FAR_AWAY + glm::vec3(2, 0, 0)}, {2, FAR_AWAY + glm::vec3(-2, 0, 0)}});
    Enemy(0).SetPlayer(*player);
    // This enemy does not fight at all. Having met the player is enough for it to go to
    // WinBehavior when the player dies.
    Enemy(1).SetPlayer(*player);
    EventTimes died(player->OnDieEvent);
    fightZone->StartFight(Enemy(0));
    EXPECT_TRUE(Enemy(0).BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>());
    EXPECT_TRUE(player->IsAlive()) << "the player lives until the enemy's punch frame";
    // The checks follow without a frame in between, so the player's death and the change of
    // behaviour in both enemies must happen inside this call.
    EnemyRelay(0).OnPunch();
    EXPECT_EQ(died.Count(), 1u);
    EXPECT_FALSE(player->IsAlive());
    EXPECT_TRUE(Enemy(0).BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
    EXPECT_TRUE(Enemy(1).BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
    EXPECT_FALSE(Enemy(2).BehaviourHandler()->IsCurrent<Behavior::WinBehavior>()) << "it never met the player";
    // Leaves time for the bubble's delay and its pop-in, so the scales below are final values.
    context.RunSeconds(1.2);
    // The scaled part is the first child of the bubble's own object, so this relies on the order
    // of children in the enemy prefab.
    auto graphicScale = [&](size_t i) { return BubbleOf(i).GetTransform().Children()[0]->LocalScale().x; };
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(BubbleOf(i).Text()->Text(), "LOSER");
        EXPECT_NEAR(graphicScale(i), BubbleOf(i).DefaultScale().x, 1e-4f) << "popped in";
    }
    EXPECT_EQ(BubbleOf(2).Text()->Text(), "");
    EXPECT_EQ(graphicScale(2), 0.0f);

    // A dead player meets the next enemy: it wins at once, and no punch happens.
    fightZone->StartFight(Enemy(2));
    EXPECT_TRUE(Enemy(2).BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
    EXPECT_EQ(fightZone->PendingPunchCount(), 0u);
}

TEST_F(EnemyFightTest, AnEnemyAlreadyDeadPopsNoBubbleWhenThePlayerDies)
{
    // The first win raises the player to 5 + 2 = 7, which is still below 12, so the second fight
    // is lost as the test needs.
    Make(5, {{2, FAR_AWAY}, {12, FAR_AWAY + glm::vec3(2, 0, 0)}});
    // The enemy that will die first is tied to the player as well. That way its bubble stays empty
    // because it is dead, and not because it never met the player.
    Enemy(0).SetPlayer(*player);
    Enemy(1).SetPlayer(*player);
    fightZone->StartFight(Enemy(0));
    PlayerRelay().OnPunch();
    ASSERT_FALSE(Enemy(0).IsAlive());
    fightZone->StartFight(Enemy(1));
    EnemyRelay(1).OnPunch();
    ASSERT_FALSE(player->IsAlive());
    context.RunSeconds(1.2);
    EXPECT_EQ(BubbleOf(1).Text()->Text(), "LOSER");
    EXPECT_EQ(BubbleOf(0).Text()->Text(), "") << "its ragdoll lies on the track";
    EXPECT_EQ(BubbleOf(0).GetTransform().Children()[0]->LocalScale().x, 0.0f);
}

TEST_F(EnemyFightTest, AnAssetMayNameThePlayerAnEnemyHasMet)
{
    // Built by hand because Make can override only the starting power. The override here refers to
    // a component on another root object, which must resolve to the very PlayerUnit in the scene.
    const std::vector<engine::GameObject*> roots = Build(std::string("[") + FLOOR +
                                                         R"(, {"name": "Player", "prefab": "prefabs/Player.json"},
        {"name": "Enemy", "prefab": "prefabs/Enemy.json", "transform": {"position": [0, 0, 60]},
         "overrides": [{"path": "", "component": "EnemyUnit", "fields": {"_enemyUnitData":
             {"PlayerUnit": {"ref": "Player", "component": "PlayerUnit"}}}}]}])");
    auto* enemy = roots[2]->GetComponent<Unit::EnemyUnit>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->EnemyUnitData().PlayerUnit.Get(), roots[1]->GetComponent<Unit::PlayerUnit>());
}

TEST_F(EnemyFightTest, LeavingTheFightBeforeThePunchSparesThePlayer)
{
    Make(5, {{12, FAR_AWAY}});
    fightZone->StartFight(Enemy());
    // Leaving works differently for the two sides: it cancels the stronger enemy's blow and sends
    // it back to idle, while a weaker enemy that leaves still falls to the player's pending punch.
    fightZone->EnemyOut(Enemy());
    EnemyRelay().OnPunch();
    EXPECT_TRUE(player->IsAlive());
    EXPECT_TRUE(Enemy().BehaviourHandler()->IsCurrent<Behavior::IdleBehavior>());
}

TEST_F(EnemyFightTest, AFallenEnemyIsThrownAwayFromThePlayerAndSwitchedOffThreeSecondsLater)
{
    Make(10, {{4, glm::vec3(0, 0, 1.0f)}});
    Unit::EnemyUnit& enemy = Enemy();
    enemy.SetPlayer(*player);
    fightZone->StartFight(enemy);
    PlayerRelay().OnPunch();
    // No frame has run since the punch, so the body collider and the animator must be switched
    // off, and the movement check started, within the OnPunch call itself.
    EXPECT_FALSE(enemy.EnemyUnitData().BodyCollider->IsEnabled());
    EXPECT_FALSE(enemy.BaseUnitData().BaseAnimator->GetAnimator()->IsEnabled());
    EXPECT_TRUE(enemy.EnemyUnitData().EnemyRagdoll->IsCheckingMoving());
    context.RunSeconds(0.2);
    // The enemy started at z = 1, so passing 1.2 means it has moved away from the player at the
    // origin.
    EXPECT_GT(enemy.EnemyUnitData().EnemyRagdoll->Spine()->Position().z, 1.2f) << "thrown down the track";
    // 0.2 + 2.7 puts the clock at 2.9 s after the punch, and the last 0.15 s takes it to 3.05 s,
    // so the two checks enclose the three-second mark.
    context.RunSeconds(2.7);
    EXPECT_TRUE(enemy.GetGameObject().ActiveSelf()) << "still there just before 3 s";
    context.RunSeconds(0.15);
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
}

TEST_F(EnemyFightTest, TheRagdollIsPushedAwayFromThePlayerAndALittleUp)
{
    // The player stands at the origin. Straight ahead at z = 1 the direction would equal the one used without a
    // player, so the enemies stand elsewhere.
    const struct
    {
        glm::vec3 at;
        glm::vec3 push;
    } cases[] = {
        {{3.0f, 0.0f, 4.0f}, glm::normalize(glm::vec3(3.0f, 0.5f, 4.0f))},
        {{-2.0f, 0.0f, 6.0f}, glm::normalize(glm::vec3(-2.0f, 0.5f, 6.0f))},
        {{0.0f, 0.0f, -3.0f}, glm::normalize(glm::vec3(0.0f, 0.5f, -3.0f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("enemy at ({}, {})", c.at.x, c.at.z));
        enemies.clear();
        Make(10, {{4, c.at}});
        const glm::vec3 from = player->BaseUnitData().Root->Position();
        // The expected vectors are written for a player at the origin. Only x and z are checked,
        // as the root's height may differ.
        ASSERT_LT(glm::length(glm::vec2(from.x, from.z)), 1e-3f);
        Enemy().SetPlayer(*player);
        // Asks the behaviour for the direction directly, so nobody has to die and no physics blurs
        // the value.
        const glm::vec3 push = Enemy().BehaviourHandler()->GetBehavior<Behavior::EnemyDeathBehavior>().PushDirection();
        EXPECT_NEAR(glm::distance(push, c.push), 0.0f, 1e-3f);
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
    }
}

TEST_F(EnemyFightTest, TheChaseStepsAFractionOfTheWholeOffsetToThePlayer)
{
    // From rest, one frame takes the steering vector to offset * delta time * SmoothMovingRatio (10): not
    // normalised, so an enemy twice as far runs twice as fast.
    const struct
    {
        glm::vec3 at;
        double frame;
    } cases[] = {{{1.5f, 0.0f, 6.0f}, 1.0 / 60.0}, {{1.5f, 0.0f, 12.0f}, 1.0 / 60.0}, {{1.5f, 0.0f, 9.0f}, 1.0 / 30.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("enemy at ({}, {}), frame {}", c.at.x, c.at.z, c.frame));
        enemies.clear();
        Make(5, {{2, c.at}});
        Unit::EnemyUnit& enemy = Enemy();
        // The expected value uses the literal 10, so a changed ratio in the prefab should stop the
        // test here and not look like a steering error.
        ASSERT_FLOAT_EQ(enemy.BaseUnitData().SmoothMovingRatio, 10.0f);
        ASSERT_EQ(enemy.BaseUnitData().MovingDirection, glm::vec3(0.0f));
        enemy.SetPlayer(*player);
        context.Frame(c.frame);
        // Both positions are read after the frame, so the tolerance of 0.01 has to cover any small
        // shift during it.
        const glm::vec3 offset = player->BaseUnitData().Root->Position() - enemy.BaseUnitData().Root->Position();
        const glm::vec3 expected = offset * static_cast<float>(c.frame * 10.0);
        EXPECT_NEAR(glm::distance(enemy.BaseUnitData().MovingDirection, expected), 0.0f, 0.01f)
            << "steering " << enemy.BaseUnitData().MovingDirection.x << ", " << enemy.BaseUnitData().MovingDirection.z;
        for (engine::GameObject* root : context.Runtime().ActiveScene().GetRootGameObjects())
            engine::Object::DestroyImmediate(root);
    }
}

TEST_F(EnemyFightTest, AnAttackingEnemyTurnsToThePlayerByTheFrameTimeEachFrame)
{
    // Facing -z at (3, 0, 3) with the player at the origin: the player lies 45 degrees to the enemy's right, and each
    // frame turns it by the frame's fraction of what is left.
    Make(5, {{12, glm::vec3(3.0f, 0.0f, 3.0f)}});
    Unit::EnemyUnit& enemy = Enemy();
    enemy.SetPlayer(*player);
    fightZone->StartFight(enemy);
    ASSERT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>());
    // Heading in degrees from +z toward +x, so facing -z is 180 or -180.
    auto heading = [&] {
        const glm::vec3 forward = enemy.BaseUnitData().Root->Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    };
    const float start = heading();
    // atan2 may return either sign when facing straight back, so only the size is compared.
    ASSERT_NEAR(std::abs(start), 180.0f, 0.01f);
    // The direction from (3, 0, 3) to the origin is (-3, 0, -3), and atan2(-3, -3) is -135
    // degrees.
    const float target = -135.0f;
    float expected = 180.0f;
    // Frames before its punch lands.
    for (int frame = 1; frame <= 20; ++frame) {
        context.Frame();
        // The target is written as 225 so that the angle grows steadily from 180 without the jump
        // at 180/-180. The first frame adds 45/60 and gives 180.75; the second adds 44.25/60 and
        // gives about 181.49.
        expected += (target + 360.0f - expected) / 60.0f;
        ASSERT_NEAR(heading() < 0 ? heading() + 360.0f : heading(), expected, 0.05f) << "frame " << frame;
    }
}

TEST_F(EnemyFightTest, ASeenPlayerIsChasedUntilItGetsPastThenTheEnemyStaysIdle)
{
    Make(5, {{2, glm::vec3(1.5f, 0, 6.0f)}});
    Unit::EnemyUnit& enemy = Enemy();
    enemy.SetPlayer(*player);
    EXPECT_TRUE(enemy.IsMoving());
    EXPECT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::MovingBehavior>());
    context.Frames(10);
    EXPECT_LT(enemy.GetTransform().Position().z, 6.0f) << "it runs toward the player";
    // The player is put past the enemy: the chase ends for good.
    player->BaseUnitData().Body->MovePosition(glm::vec3(-1.5f, 0.0f, enemy.GetTransform().Position().z + 1.0f));
    // Gives the move time to take effect and the enemy time to notice that the player is past it.
    context.Frames(3);
    EXPECT_FALSE(enemy.IsMoving());
    EXPECT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::IdleBehavior>());
    // Being shown the player again must not restart the chase, even with half a second of frames
    // to do so.
    enemy.SetPlayer(*player);
    context.Frames(30);
    EXPECT_FALSE(enemy.IsMoving());
    EXPECT_TRUE(enemy.BehaviourHandler()->IsCurrent<Behavior::IdleBehavior>());
}

TEST_F(EnemyFightTest, AnEnemyDiesOnceAndWithoutAPlayerIsThrownForward)
{
    Make(10, {{4, FAR_AWAY}});
    Unit::EnemyUnit& enemy = Enemy();
    EventTimes died(enemy.OnDieEvent);
    // With no player set there is no offset to push along, so the direction falls back to +z with
    // the same 0.5 of height before normalising.
    EXPECT_EQ(enemy.BehaviourHandler()->GetBehavior<Behavior::EnemyDeathBehavior>().PushDirection(),
              glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f)));
    enemy.Die();
    // The second call must change nothing: a repeated death event would reach every subscriber
    // twice.
    enemy.Die();
    EXPECT_EQ(died.Count(), 1u);
}

} // namespace
