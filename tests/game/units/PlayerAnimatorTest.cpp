/*
 * Checks how the player's animation driver sets the animator's parameters and fades the attack
 * layer over the base layer. A punch request raises the layer's weight over time, and the clip's
 * own end event, passed through the relay, lowers it again. The tests therefore let the scene run
 * and compare weights at chosen moments.
 */
#include "UnitTestScene.h"

#include "engine/animation/Animator.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/PlayerAnimator.h"

using namespace units_test;

namespace {

class PlayerAnimatorTest : public UnitTest
{
protected:
    PlayerAnimatorTest()
    {
        // The bare rig is used without the player unit, so the relay and the driver are added by
        // hand and only the calls of a test drive the animator.
        engine::GameObject& rig = engine::PrefabLoader::Instantiate("prefabs/rigs/Player.json");
        relay = &rig.AddComponent<Animators::AnimationEventHandler>();
        driver = &rig.AddComponent<Animators::PlayerAnimator>();
        animator = rig.GetComponent<engine::Animator>();
        // Both counters are raised by events coming through the relay, which is how a test knows
        // that a clip reached its hit frame or its end.
        relay->OnPunchEvent += [this] { ++punches; };
        relay->OnFinishAttackEvent += [this] { ++finishes; };
        context.Frame();
    }

    Animators::AnimationEventHandler* relay = nullptr;
    Animators::PlayerAnimator* driver = nullptr;
    engine::Animator* animator = nullptr;
    int punches = 0;
    int finishes = 0;
};

TEST_F(PlayerAnimatorTest, APunchFadesTheAttackLayerInAndItsClipEndFadesItOut)
{
    EXPECT_EQ(driver->AttackLayerWeight(), 0.0f);
    driver->PlayAttack(true);
    EXPECT_TRUE(animator->GetBool("LeftPunch"));
    context.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(driver->AttackLayerWeight(), 1.0f);
    EXPECT_EQ(animator->CurrentStateName(driver->GetAnimator()->GetLayerIndex("AttackLayer")), "PunchLeft");
    // The clip calls OnPunch at its hit frame and OnFinishAttack at its end, which starts the fade out.
    context.RunSeconds(0.35);
    EXPECT_EQ(punches, 1);
    EXPECT_EQ(finishes, 1);
    // The clip's end has already started the fade, and 0.3 s more is enough to bring the weight
    // back to exactly 0.
    context.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(driver->AttackLayerWeight(), 0.0f);
}

TEST_F(PlayerAnimatorTest, ASecondPunchDuringTheFadeGoesOnFromTheCurrentWeight)
{
    driver->PlayAttack(false);
    context.RunSeconds(0.1);
    const float weight = driver->AttackLayerWeight();
    // These guards stop the test unless the weight is strictly between the ends. At 0 or 1 the
    // comparison after the second punch could not tell a continued fade from a restarted one.
    ASSERT_GT(weight, 0.0f);
    ASSERT_LT(weight, 1.0f);
    driver->PlayAttack(true);
    EXPECT_TRUE(animator->IsTriggerSet("Attack")) << "Attack is fired again";
    context.Frame();
    // One frame after the second punch a fade restarted from 0 would lie below the earlier weight.
    EXPECT_GE(driver->AttackLayerWeight(), weight);
    context.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(driver->AttackLayerWeight(), 1.0f);
}

TEST_F(PlayerAnimatorTest, DyingWhileTheLayerIsInLeavesItsWeight)
{
    driver->PlayAttack(false);
    context.RunSeconds(0.25);
    driver->PlayDie();
    // The trigger is read before the scene advances and the state after one frame, when the state
    // machine has acted on it.
    EXPECT_TRUE(animator->IsTriggerSet("Die"));
    EXPECT_FLOAT_EQ(driver->AttackLayerWeight(), 1.0f);
    context.Frame();
    EXPECT_EQ(animator->CurrentStateName(0), "Die");
}

TEST_F(PlayerAnimatorTest, IdleAndWinEndTheBossAttack)
{
    // Running is switched on first so that the boss attack has something to clear.
    driver->PlayRun();
    driver->StartBossAttack();
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->GetBool("BossAttack"));
    context.RunSeconds(0.5);
    EXPECT_EQ(animator->CurrentStateName(0), "BossAttack");
    EXPECT_GE(punches, 1) << "the loop lands punches";

    driver->PlayIdle();
    EXPECT_FALSE(animator->GetBool("BossAttack"));
    EXPECT_FALSE(animator->GetBool("Run"));

    // PlayIdle has just ended the attack, so it is started again; otherwise the check after
    // PlayWin would pass without PlayWin doing anything.
    driver->StartBossAttack();
    driver->PlayWin();
    EXPECT_FALSE(animator->GetBool("BossAttack"));
    EXPECT_TRUE(animator->IsTriggerSet("Win"));
}

} // namespace
