/*
 * Drives the ragdoll's rest detection one physics step at a time and checks the counter, the stop
 * event and the switch between disabled and enabled bones. Enabling the ragdoll makes the bones
 * dynamic and starts the count, each slow step raises it, a fast one clears it, and the fifth slow
 * step in a row raises the event and ends the checking.
 */
#include "UnitTestScene.h"

#include "engine/physics/SphereCollider.h"
#include "game/units/EnemyRagdoll.h"

using namespace units_test;

namespace {

class EnemyRagdollTest : public UnitTest
{
};

// A one-bone ragdoll floating without gravity, so each step's speed is whatever the test sets.
TEST_F(EnemyRagdollTest, RestIsFiveStepsInARowBelowTheThresholdAndOneFastStepRestartsTheCount)
{
    const std::vector<engine::GameObject*> roots = Build(R"([{"name": "Rig", "components": [
        {"type": "EnemyRagdoll", "Spine": {"ref": "Rig/Spine"}}], "children": [
        {"name": "Spine", "transform": {"position": [0, 5, 0]}, "components": [
            {"type": "Rigidbody", "_useGravity": false},
            {"type": "SphereCollider", "_radius": 0.2}]}]}])");
    auto* ragdoll = roots[0]->GetComponent<Unit::EnemyRagdoll>();
    engine::Rigidbody& spine = *ragdoll->Spine();
    auto* collider = spine.GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(spine.IsKinematic()) << "created disabled";
    EXPECT_TRUE(collider->IsTrigger());
    // Runs a frame while the ragdoll is still disabled, so the count starts from nothing when it
    // is enabled below.
    context.Frame();
    int stops = 0;
    ragdoll->OnStopMovingEvent += [&] { ++stops; };

    ragdoll->Enable(true);
    EXPECT_FALSE(spine.IsKinematic());
    EXPECT_FALSE(collider->IsTrigger());
    struct Step
    {
        float speed;
        int countAfter;
        int stopsAfter;
    };
    // The first four steps stop one short of the limit, so the 0.1 step shows both that the
    // comparison is strict and that the count returns to 0 instead of pausing. On the fifth slow
    // step the counter reads 0, not 5, because stopping clears it.
    const Step steps[] = {
        {0.05f, 1, 0}, {0.05f, 2, 0}, {0.05f, 3, 0},
        {0.05f, 4, 0}, {0.1f, 0, 0}, // at the threshold counts as moving
        {0.0f, 1, 0},  {0.0f, 2, 0},  {0.0f, 3, 0},
        {0.0f, 4, 0},  {0.0f, 0, 1}, // the fifth resting step in a row: stopped
        {0.0f, 0, 1},                // raised once per enabling
    };
    for (const Step& step : steps) {
        // The speed is set again before each step, so a row tests exactly its own value and
        // nothing carried over from the row before.
        spine.SetVelocity(glm::vec3(0.0f, 0.0f, step.speed));
        context.FixedStep();
        EXPECT_EQ(ragdoll->CurrentFrameNotMovingCount(), step.countAfter) << "speed " << step.speed;
        EXPECT_EQ(stops, step.stopsAfter) << "speed " << step.speed;
    }
    EXPECT_FALSE(ragdoll->IsCheckingMoving());
}

} // namespace
