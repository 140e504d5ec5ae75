/*
 * Plays the track's obstacles from their prefabs: a saw the player runs through, a saw that slides
 * sideways, a chain that sends teeth along a path, and a rope that drops. Each test builds a
 * scene, often with a few fields overridden, advances time and reads positions, power and states
 * back. Tests that loop over cases destroy their objects at the end of each pass, so that one case
 * cannot touch the next. The rope tests step the physics directly to see the effect of one step.
 */
#include "support/FlowTestScene.h"

#include "engine/animation/Ragdoll.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/PathFollower.h"
#include "game/content/Chain.h"
#include "game/content/Rope.h"
#include "game/content/SawBlade.h"
#include "game/content/SawObstacle.h"
#include "game/content/Sawtooth.h"
#include "game/services/Settings.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

#include <fmt/format.h>

#include <algorithm>

using namespace flow_test;

namespace {

// Shares the scene of a player running at a saw among the tests that need it.
class ObstaclesTest : public FlowTest
{
protected:
    // A floor, the player prefab at the origin with the given power, and the saw prefab 3 m ahead of it; a cut of 0
    // keeps the prefab's own.
    Unit::PlayerUnit* BuildPlayerBeforeASaw(float power, int cut = 0)
    {
        // The override text begins with a comma because it is placed right after the saw's
        // transform. Doubled braces are literal ones in a fmt string.
        const std::string overrides = cut == 0 ? "" : fmt::format(R"(, "overrides": [{{"path": "",
            "component": "SawObstacle", "fields": {{"_subtractedValue": {}}}}}])", cut);
        // The floor is 1 thick and centred at y = -0.5, so its top is at 0; it reaches from z =
        // -10 to 50. The roots are the floor, the player and the saw, in that order.
        sawRoots = Build(fmt::format(R"([
            {{"name": "Floor", "transform": {{"position": [0, -0.5, 20]}},
             "components": [{{"type": "BoxCollider", "_size": [10, 1, 60]}}]}},
            {{"name": "Player", "prefab": "prefabs/Player.json"}},
            {{"name": "Saw", "prefab": "prefabs/obstacles/Saw.json", "transform": {{"position": [0, 0, 3]}}{}}}])",
            overrides));
        auto* player = sawRoots[1]->GetComponent<Unit::PlayerUnit>();
        // Set before the first frame, so the run begins with this power.
        player->PowerHandler()->SetDefaultPowerValue(power);
        return player;
    }

    void DestroyRoots()
    {
        for (engine::GameObject* root : sawRoots)
            engine::Object::DestroyImmediate(root);
        sawRoots.clear();
    }

    std::vector<engine::GameObject*> sawRoots;
};

// The player prefab runs through the saw prefab on a floor.
TEST_F(ObstaclesTest, ASawCutsOncePerEntryAndKillsAtZero)
{
    // The power at the start, the power after the saw, and whether the player survives.
    struct Case
    {
        float power;
        float after;
        bool alive;
    };
    // With a cut of 5, 12 becomes 7. A power of 4 stops at 0 and does not go to -1, and a power of
    // exactly 5 also ends at 0, which kills.
    const Case cases[] = {{12, 7, true}, {4, 0, false}, {5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("power {}", c.power));
        auto* player = BuildPlayerBeforeASaw(c.power, 5);
        std::vector<float> announced;
        Unit::PlayerUnit::OnChangePower += [&](Unit::PlayerUnit&, float amount) { announced.push_back(amount); };
        context.Frame();
        player->StartRun();
        context.RunSeconds(2.0);
        // A killed player is thrown back, so the distance is asked of survivors only.
        if (c.alive) {
            EXPECT_GT(player->GetTransform().Position().z, 4.0f) << "ran on past the saw";
        }
        EXPECT_FLOAT_EQ(player->PowerHandler()->CurrentPowerValue(), c.after);
        // A single entry shows one cut for the whole passage. It is the full -5 even when the
        // player had just 4 to lose.
        EXPECT_EQ(announced, std::vector<float>{-5.0f});
        EXPECT_EQ(player->IsAlive(), c.alive);
        // The handler refers to a vector that ends with this pass, so it has to be removed before
        // the next one.
        Unit::PlayerUnit::OnChangePower.Clear();
        DestroyRoots();
    }
}

// A cut is felt as well as seen, through the player's vibration switch.
TEST_F(ObstaclesTest, ASawsCutPulsesThePhoneUnlessVibrationIsOff)
{
    std::vector<std::string> played;
    engine::Haptics::SetObserverForTests([&](const std::string& preset) { played.push_back(preset); });
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        Infrastructure::Settings::SetVibrationEnabled(vibration);
        played.clear();
        auto* player = BuildPlayerBeforeASaw(50);
        context.Frame();
        player->StartRun();
        context.RunSeconds(2.0);
        // Without this, the empty list expected with vibration off could also mean that the saw
        // was missed.
        ASSERT_LT(player->PowerHandler()->CurrentPowerValue(), 50.0f) << "the saw cut";
        if (vibration)
            EXPECT_NE(std::find(played.begin(), played.end(), "MediumImpact"), played.end());
        else
            EXPECT_TRUE(played.empty());
        DestroyRoots();
    }
    // Takes the observer off again, since it refers to the local list.
    engine::Haptics::SetObserverForTests(nullptr);
}

// The drawn blade is down on every frame a body's footprint meets it, and up again once the body has gone; a
// player the saw kills is thrown back off it as a ragdoll and does not come to rest on it.
TEST_F(ObstaclesTest, TheBladeDropsForABodyAndAKilledPlayerIsThrownClear)
{
    // Against a cut of 5, 12 survives and 4 does not.
    for (const float power : {12.0f, 4.0f}) {
        SCOPED_TRACE(fmt::format("power {}", power));
        auto* player = BuildPlayerBeforeASaw(power, 5);
        auto* blade = sawRoots[2]->GetComponent<Gameplay::SawBlade>();
        ASSERT_NE(blade, nullptr);
        context.Frame();
        player->StartRun();
        int framesIn = 0;
        for (int frame = 0; frame < 120; ++frame) {
            context.Frame();
            // The half sizes add up to 0.5 + 0.35 = 0.85 across and 0.8 + 0.35 = 1.15 along, so
            // with the saw at z = 3 they meet between z = 1.85 and 4.15.
            const glm::vec3 at = player->GetTransform().Position();
            // The blade's footprint (half 0.5 across, 0.8 along) met by the player's capsule (radius 0.35).
            if (player->IsAlive() && std::abs(at.x) < 0.85f && std::abs(at.z - 3.0f) < 1.15f) {
                ++framesIn;
                // Compared with the full depth, so a blade still on its way down at the first
                // contact fails.
                EXPECT_FLOAT_EQ(blade->Sunk(), blade->SinkDepth()) << "frame " << frame;
            }
        }
        const auto* rig = player->BaseUnitData().ModelTransform->GetGameObject().GetComponent<engine::Ragdoll>();
        if (power > 5.0f) {
            // Makes sure the check inside the loop really ran; with no frame in contact it would
            // pass unnoticed.
            EXPECT_GT(framesIn, 10) << "ran through the saw";
            EXPECT_FALSE(rig->IsRagdoll());
        } else {
            EXPECT_TRUE(rig->IsRagdoll());
            // The spine must end short of z = 2.25, on the side the player came from.
            EXPECT_LT(rig->Spine()->GetTransform().Position().z, 3.0f - 0.75f) << "thrown back the way it came";
        }
        context.RunSeconds(1.0);
        EXPECT_FLOAT_EQ(blade->Sunk(), 0.0f) << "up again";
        DestroyRoots();
    }
}

TEST_F(ObstaclesTest, AMovableSawTurnsAtItsBorders)
{
    // The saw's settings, the time to run, and the offset and direction expected then.
    struct Case
    {
        int startDirection;
        bool movable;
        double seconds;
        float x;
        int direction;
    };
    // The saw moves about 1 m/s: it is at 1.0 after 1 s, has just turned at 1.7 s, and in the
    // following second goes from 1.65 back to 0.65.
    const Case cases[] = {
        {1, true, 1.0, 1.0f, 1},    {1, true, 1.7, 1.65f, -1}, {1, true, 2.7, 0.65f, -1},
        {-1, true, 1.7, -1.65f, 1}, {-1, false, 1.0, 0.0f, 1}, // a still saw ignores its start direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("start {} movable {} after {} s", c.startDirection, c.movable, c.seconds));
        const std::vector<engine::GameObject*> roots = Build(fmt::format(
            R"([{{"name": "Saw", "prefab": "prefabs/obstacles/Saw.json", "overrides": [{{"path": "",
            "component": "SawObstacle", "fields": {{"_isMovable": {}, "_startMoveDirection": {}}}}}]}}])",
            c.movable, c.startDirection));
        auto* saw = roots[0]->GetComponent<Gameplay::SawObstacle>();
        // The saw's first child is what slides; its local offset is measured while the root stays
        // in place.
        engine::Transform& part = *roots[0]->GetTransform().Children()[0];
        context.RunSeconds(c.seconds);
        // One frame's step of overshoot at most.
        EXPECT_NEAR(part.LocalPosition().x, c.x, 0.04f);
        EXPECT_EQ(saw->MoveDirection(), c.direction);
        engine::Object::DestroyImmediate(roots[0]);
    }
}

TEST_F(ObstaclesTest, AChainMakesItsTeethOneByOneAndTheyTravelItsPath)
{
    struct Case
    {
        int number;
        double seconds;
        size_t teeth;
    };
    // The first tooth is there without any waiting and another follows every 0.1 s. After 0.25 s
    // there are three, from 0, 0.1 and 0.2 s, and after 1.5 s the count has stopped at the
    // requested 10.
    const Case cases[] = {{0, 1.0, 0}, {1, 0.0, 1}, {10, 0.0, 1}, {10, 0.25, 3}, {10, 1.5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} teeth after {} s", c.number, c.seconds));
        const std::vector<engine::GameObject*> roots = Build(fmt::format(
            R"([{{"name": "SawChain", "prefab": "prefabs/obstacles/SawChain.json", "overrides": [{{"path": "",
            "component": "Chain", "fields": {{"_sawtoothNumber": {}}}}}]}}])",
            c.number));
        auto* chain = roots[0]->GetComponent<Gameplay::Chain>();
        context.RunSeconds(c.seconds);
        // Asserted before the loop, which would otherwise check nothing when teeth are missing.
        ASSERT_EQ(chain->Sawteeth().size(), c.teeth);
        for (const engine::Ref<Gameplay::Sawtooth>& tooth : chain->Sawteeth()) {
            EXPECT_TRUE(tooth->GetGameObject().ActiveSelf());
            // All teeth follow the one path on the chain itself, and they hang under the chain's
            // root.
            EXPECT_EQ(tooth->PathFollower()->Path(), chain->GetComponent<engine::SplinePath>());
            EXPECT_EQ(&tooth->GetTransform().Parent()->GetGameObject(), roots[0]);
        }
        engine::Object::DestroyImmediate(roots[0]);
    }
}

TEST_F(ObstaclesTest, TheTeethFormATrainSpacedBySpeedTimesDelayAlongThePath)
{
    const std::vector<engine::GameObject*> roots =
        Build(R"([{"name": "SawChain", "prefab": "prefabs/obstacles/SawChain.json"}])");
    auto* chain = roots[0]->GetComponent<Gameplay::Chain>();
    context.RunSeconds(0.6);
    ASSERT_EQ(chain->Sawteeth().size(), 6u) << "teeth at 0, 0.1, ... 0.5 s";
    const float speed = chain->Sawteeth()[0]->PathFollower()->Speed();
    ASSERT_FLOAT_EQ(speed, 4.5f);
    // One frame's travel of slack: a wait of 0.1 s ends on the first frame at or past it.
    const float slack = speed / 60.0f + 1e-3f;
    EXPECT_NEAR(chain->Sawteeth()[0]->PathFollower()->Distance(), speed * 0.6f, slack) << "travelling from the start";
    // Teeth are listed in the order they were made, so the one before is further along. The
    // expected gap is 4.5 * 0.1 = 0.45 m.
    for (size_t i = 1; i < chain->Sawteeth().size(); ++i) {
        const float ahead = chain->Sawteeth()[i - 1]->PathFollower()->Distance();
        const float behind = chain->Sawteeth()[i]->PathFollower()->Distance();
        EXPECT_NEAR(ahead - behind, speed * 0.1f, slack) << "tooth " << i;
    }
}

TEST_F(ObstaclesTest, TheDropPushesEachLinkWithAContinuousForceNotAnImpulse)
{
    const std::vector<engine::GameObject*> roots =
        Build(R"([{"name": "Rope", "prefab": "prefabs/obstacles/Rope.json"}])");
    auto* rope = roots[0]->GetComponent<Gameplay::Rope>();
    context.Frame();
    rope->DropRope();
    // Exactly one step, since the momentum gained is the force times the time it acted.
    context.FixedStep();
    // A force of 50 for one physics step; an impulse of 50 would be 1 / step (50 times) larger.
    float momentum = 0.0f;
    for (const engine::Ref<engine::Rigidbody>& link : rope->RopeParts())
        momentum += link->Mass() * link->Velocity().z;
    // With seven links and a step of 0.02 s this is 50 * 0.02 * 7 = 7, and the tolerance accepts
    // 5.25 to 8.75. Impulses of 50 would give 350.
    const float expected = 50.0f * static_cast<float>(engine::Time::FixedDeltaTime()) * rope->RopeParts().size();
    EXPECT_NEAR(momentum, expected, 0.25f * expected);
}

TEST_F(ObstaclesTest, ARopeHangsStillUntilDroppedThenEveryLinkFallsPushedForward)
{
    const std::vector<engine::GameObject*> roots =
        Build(R"([{"name": "Rope", "prefab": "prefabs/obstacles/Rope.json"}])");
    auto* rope = roots[0]->GetComponent<Gameplay::Rope>();
    ASSERT_EQ(rope->RopeParts().size(), 7u);
    // The last link's place is kept to show first that the rope hangs still and later that it
    // falls.
    const glm::vec3 start = rope->RopeParts().back()->Position();
    context.RunSeconds(0.5);
    for (const engine::Ref<engine::Rigidbody>& link : rope->RopeParts())
        EXPECT_TRUE(link->IsKinematic());
    // Compared exactly: while the links are kinematic, not even a small sag is accepted.
    EXPECT_EQ(rope->RopeParts().back()->Position(), start);
    rope->DropRope();
    // One step is enough for the links to be released and to have picked up speed from the push.
    context.FixedStep();
    for (const engine::Ref<engine::Rigidbody>& link : rope->RopeParts()) {
        EXPECT_FALSE(link->IsKinematic());
        EXPECT_GT(link->Velocity().z, 0.0f) << "pushed along +z";
    }
    context.RunSeconds(0.5);
    // Free fall would cover about 1.2 m in half a second, so 0.3 m leaves ample room for links
    // that hold each other back.
    EXPECT_LT(rope->RopeParts().back()->Position().y, start.y - 0.3f) << "it falls";
}

} // namespace
