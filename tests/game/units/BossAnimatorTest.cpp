/*
 * Checks two animation drivers on real rig prefabs by calling their Play methods and then reading
 * the Animator. A call sets triggers and flags at once, but the state machine moves on only when
 * frames run, so the tests read triggers right after the call and state names a few frames later.
 * Each fixture builds its own rig and keeps pointers to the driver and the Animator.
 */
#include "UnitTestScene.h"

#include "engine/animation/Animator.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/BossAnimator.h"
#include "game/units/PowerAnimator.h"

using namespace units_test;

namespace {

class BossAnimatorTest : public UnitTest
{
protected:
    BossAnimatorTest()
    {
        engine::GameObject& rig = engine::PrefabLoader::Instantiate("prefabs/rigs/Boss.json");
        rig.AddComponent<Animators::AnimationEventHandler>();
        driver = &rig.AddComponent<Animators::BossAnimator>();
        animator = rig.GetComponent<engine::Animator>();
        // Lets the rig pass its first frame before a test sends a trigger.
        context.Frame();
    }

    Animators::BossAnimator* driver = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(BossAnimatorTest, HitReactionsAlternateStartingMirrored)
{
    struct Hit
    {
        bool mirror;
        const char* state;
    };
    // One trigger, GetHit, leads to two states, and the GetHitMirror flag picks between them. The
    // flag is flipped on each hit and the first hit reads true, so the order is mirrored, plain,
    // mirrored, plain.
    const Hit hits[] = {{true, "GetHitMirrored"}, {false, "GetHit"}, {true, "GetHitMirrored"}, {false, "GetHit"}};
    for (const Hit& hit : hits) {
        driver->PlayGetHit();
        EXPECT_EQ(driver->GetHitMirror(), hit.mirror);
        EXPECT_EQ(animator->GetBool("GetHitMirror"), hit.mirror);
        EXPECT_TRUE(animator->IsTriggerSet("GetHit"));
        context.Frames(3);
        EXPECT_EQ(animator->CurrentStateName(0), hit.state);
    }
}

TEST_F(BossAnimatorTest, DyingSwitchesTheStateMachineOff)
{
    // Shows that the machine accepts triggers before death, so its later silence is the effect of
    // PlayDie.
    driver->PlayAttack();
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    driver->PlayDie();
    EXPECT_FALSE(animator->IsEnabled());
    driver->PlayWin();
    context.Frames(5);
    EXPECT_NE(animator->CurrentStateName(0), "Win") << "a dead boss no longer animates";
}

class PowerAnimatorTest : public UnitTest
{
protected:
    PowerAnimatorTest()
    {
        // The weapon is a child that _weapon refers to by its path, so both are declared together
        // in the JSON, and driver->Weapon() returns the resolved object.
        engine::GameObject& rig = *Build(R"([{"name": "Companion", "prefab": "prefabs/rigs/Companion.json",
            "components": [{"type": "AnimationEventHandler"},
                           {"type": "PowerAnimator", "_weapon": {"ref": "Companion/Weapon"}}],
            "children": [{"name": "Weapon"}]}])")[0];
        relay = rig.GetComponent<Animators::AnimationEventHandler>();
        driver = rig.GetComponent<Animators::PowerAnimator>();
        animator = rig.GetComponent<engine::Animator>();
        weapon = driver->Weapon();
    }

    Animators::AnimationEventHandler* relay = nullptr;
    engine::GameObject* weapon = nullptr;
    Animators::PowerAnimator* driver = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PowerAnimatorTest, IdlePutsTheWeaponAwayAndWinCheers)
{
    EXPECT_EQ(driver->GetAnimationEventHandler(), relay);
    context.Frame();
    // The rig is already in Attack without any call, so reaching Idle below is a real change of
    // state.
    EXPECT_EQ(animator->CurrentStateName(0), "Attack");
    driver->PlayIdle();
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    // The weapon is hidden within the call itself; no frame has run since PlayIdle.
    EXPECT_FALSE(weapon->ActiveSelf());
    context.Frames(2);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    driver->PlayWin();
    EXPECT_TRUE(animator->IsTriggerSet("Win"));
    context.Frames(2);
    EXPECT_EQ(animator->CurrentStateName(0), "Win");
}

} // namespace
