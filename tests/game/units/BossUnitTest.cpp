/*
 * Plays the boss prefab against the player prefab and watches its behaviours, animator, ragdoll,
 * bubble and sounds. The fixture builds the scene and runs one frame; the tests then call GetHit,
 * Attack or Die directly and step time forward to see what follows. Event handlers count the
 * calls, because several tests are about things that must happen once and not twice.
 */
#include "UnitTestScene.h"

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/units/BossAnimator.h"
#include "game/units/BossSpine.h"
#include "game/units/BossUnit.h"
#include "game/units/Bubble.h"
#include "game/units/EnemyAttackBehavior.h"
#include "game/units/EnemyDeathBehavior.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/IdleBehavior.h"
#include "game/units/PlayerUnit.h"
#include "game/units/WinBehavior.h"

#include <string>

using namespace units_test;

namespace {

// The real boss prefab facing the real player on a floor.
class BossUnitTest : public UnitTest
{
protected:
    BossUnitTest()
    {
        // The roots come back in the order of the JSON: floor, player, boss. The boss stands at z
        // = 4 and is turned by 180 degrees to face the player.
        const std::vector<engine::GameObject*> roots = Build(std::string("[") + FLOOR + R"(,
            {"name": "Player", "prefab": "prefabs/Player.json"},
            {"name": "Boss", "prefab": "prefabs/Boss.json", "transform": {"position": [0, 0, 4], "rotation": [0, 180, 0]}}])");
        player = roots[1]->GetComponent<Unit::PlayerUnit>();
        boss = roots[2]->GetComponent<Unit::BossUnit>();
        context.Frame();
    }

    Animators::BossAnimator& Driver()
    {
        // The cast is unchecked, so it relies on the boss prefab carrying a BossAnimator.
        return static_cast<Animators::BossAnimator&>(*boss->BaseUnitData().BaseAnimator);
    }
    Unit::Bubble& Bubble() { return *boss->EnemyUnitData().Bubble; }
    // Showing and hiding scales the bubble's first child, so that child has to stay first in the
    // prefab.
    float BubbleScale() { return Bubble().GetTransform().Children()[0]->LocalScale().x; }
    Unit::EnemyRagdoll& Ragdoll() { return *boss->EnemyUnitData().EnemyRagdoll; }

    Unit::PlayerUnit* player = nullptr;
    Unit::BossUnit* boss = nullptr;
};

TEST_F(BossUnitTest, TheBossWaitsIdleWithItsBubbleHiddenAndItsSpineMarked)
{
    EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::IdleBehavior>());
    EXPECT_EQ(BubbleScale(), 0.0f);
    ASSERT_NE(Ragdoll().Spine(), nullptr);
    EXPECT_NE(Ragdoll().Spine()->GetComponent<Unit::BossSpine>(), nullptr);
    // The size may sit on the boss, on its rig or on both, so the two scales are multiplied.
    EXPECT_GT(boss->GetTransform().LocalScale().x * Ragdoll().GetTransform().LocalScale().x, 1.0f) << "bigger rig";
}

TEST_F(BossUnitTest, HitsAlternateTheMirroredReactionAndEachPlaysTheHitEffect)
{
    int hits = 0;
    boss->OnGetHitEvent += [&] { ++hits; };
    engine::ParticleSystem& particle = *boss->GetGameObject().GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_FALSE(particle.IsPlaying());
    // The first hit is mirrored, and each later one flips the side.
    const bool expectedMirror[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        boss->GetHit();
        EXPECT_EQ(Driver().GetHitMirror(), expectedMirror[i]) << "hit " << i;
        EXPECT_EQ(Driver().GetAnimator()->GetBool("GetHitMirror"), expectedMirror[i]);
        EXPECT_TRUE(particle.IsPlaying());
        EXPECT_EQ(hits, i + 1);
        // Gives the effect time to end, so that the next round proves a new burst.
        context.RunSeconds(1.0);
        EXPECT_FALSE(particle.IsPlaying()) << "one burst a hit";
    }
    EXPECT_TRUE(boss->IsAlive());
}

// A hit is heard from the contest's camera, not from the far end of the track.
TEST_F(BossUnitTest, AHitIsHeardOnlyFromACameraNearBy)
{
    // Counts over the whole trace so far, which is why the test below compares the numbers before
    // and after a hit.
    const auto hitsHeard = [this] {
        size_t heard = 0;
        for (const auto& line : context.TraceOf("sound"))
            heard += line["name"] == "boss_hit" ? 1 : 0;
        return heard;
    };
    engine::GameObject& camera =
        *Build(R"([{"name": "Camera", "transform": {"position": [3, 6.5, -5]}, "components": [{"type": "Camera"}]}])")[0];
    // The boss stands at z = 4, so the camera is about 11.5 away in the first round and about 69
    // in the second, at z = -65.
    for (const float away : {0.0f, 60.0f}) {
        SCOPED_TRACE(away);
        camera.GetTransform().SetPosition({3.0f, 6.5f, -5.0f - away});
        const size_t before = hitsHeard();
        boss->GetHit();
        EXPECT_EQ(hitsHeard() - before, away == 0.0f ? 1u : 0u);
    }
}

TEST_F(BossUnitTest, TheBossAttacksOnlyOnceAndCelebratesWithNoobWhenThePlayerDies)
{
    boss->Attack(*player);
    EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::EnemyAttackBehavior>());
    EXPECT_EQ(boss->EnemyUnitData().PlayerUnit.Get(), player);

    // Another call, even naming another player, changes nothing: the attack is not restarted.
    const std::vector<engine::GameObject*> other = Build(R"([{"name": "Other", "prefab": "prefabs/Player.json",
        "transform": {"position": [3, 0, 0]}}])");
    context.Frame();
    boss->Attack(*other[0]->GetComponent<Unit::PlayerUnit>());
    EXPECT_EQ(boss->EnemyUnitData().PlayerUnit.Get(), player);

    player->Die();
    EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
    // The two waits lie on either side of the half second: 0.45 is too early, and 1.05 in total is
    // enough for the bubble to have grown to its full size.
    context.RunSeconds(0.45);
    EXPECT_EQ(BubbleScale(), 0.0f) << "the bubble waits half a second";
    context.RunSeconds(0.6);
    EXPECT_EQ(Bubble().Text()->Text(), "NOOB");
    EXPECT_NEAR(BubbleScale(), Bubble().DefaultScale().x, 1e-5f);
}

TEST_F(BossUnitTest, ADeadBossIsThrownDownTheTrackStaysInTheSceneAndReportsItsRest)
{
    int died = 0;
    int bossesDied = 0;
    int rested = 0;
    boss->OnDieEvent += [&] { ++died; };
    // This event belongs to the class and not to one boss, so it is counted apart from OnDieEvent.
    Unit::BossUnit::OnBossDieEvent += [&] { ++bossesDied; };
    boss->OnStopMovingEvent += [&] { ++rested; };
    const float startZ = Ragdoll().Spine()->Position().z;

    boss->Die();
    // The second call must change nothing: both counts below stay at 1.
    boss->Die();
    EXPECT_FALSE(boss->IsAlive());
    EXPECT_EQ(died, 1);
    EXPECT_EQ(bossesDied, 1);
    EXPECT_TRUE(boss->BehaviourHandler()->IsCurrent<Behavior::EnemyDeathBehavior>());
    // The animator has to be off, or it would go on posing the bones that the ragdoll now moves.
    EXPECT_FALSE(Driver().GetAnimator()->IsEnabled());
    EXPECT_FALSE(boss->EnemyUnitData().BodyCollider->IsEnabled());

    context.RunSeconds(0.3);
    // The boss is thrown towards +z, away from where the player stands.
    EXPECT_GT(Ragdoll().Spine()->Position().z, startZ + 0.3f) << "a boss that met no player flies along the track";
    EXPECT_EQ(rested, 0);
    // Waits for the body to settle, for at most 20 seconds of 60 frames, and stops at the first
    // report. If it never settles, the check after the loop fails instead of the test hanging.
    for (int i = 0; i < 60 * 20 && rested == 0; ++i)
        context.Frame();
    EXPECT_EQ(rested, 1);
    EXPECT_TRUE(boss->GetGameObject().ActiveSelf()) << "unlike an enemy, the boss is not switched off";
}

} // namespace
