/*
 * Checks that a boss is drawn larger the more power it starts with, while its physical body keeps
 * one size. The fixture builds a single scene with a player and three bosses, and the tests
 * compare two views of a character: the world matrices of its meshes and the transforms of its
 * ragdoll. One test looks at the bosses standing, the other follows the strongest through its
 * knock-out.
 */
#include "../units/UnitTestScene.h"

#include "engine/render/MeshRenderer.h"
#include "game/content/BossLook.h"
#include "game/units/BossUnit.h"
#include "game/units/EnemyRagdoll.h"

#include <fmt/format.h>

#include <array>

using namespace units_test;

namespace {

// Bosses of three powers side by side on a floor, and a runner for scale.
class BossLookTest : public UnitTest
{
protected:
    static constexpr std::array<float, 3> POWERS{30.0f, 80.0f, 167.0f};

    BossLookTest()
    {
        std::string objects = std::string("[") + FLOOR + R"(, {"name": "Player", "prefab": "prefabs/Player.json"})";
        // The index sets both the name and the place: x = -6 + 6 * i puts the three bosses at -6,
        // 0 and 6, all at z = 6.
        for (size_t i = 0; i < POWERS.size(); ++i)
            objects += fmt::format(R"(, {{"name": "Boss{}", "prefab": "prefabs/Boss.json",
                "transform": {{"position": [{}, 0, 6], "rotation": [0, 180, 0]}},
                "overrides": [{{"path": "", "component": "BossUnit",
                                "fields": {{"_baseUnitData": {{"StartPowerValue": {}}}}}}}]}})",
                                   i, -6.0f + 6.0f * float(i), POWERS[i]);
        // Roots come back in the order of the JSON array: the floor is 0, the player 1 and the
        // bosses start at 2. An object added ahead of them shifts these indices.
        const std::vector<engine::GameObject*> roots = Build(objects + "]");
        runner = roots[1];
        for (size_t i = 0; i < POWERS.size(); ++i)
            bosses[i] = roots[2 + i]->GetComponent<Unit::BossUnit>();
        context.Frame();
    }

    // The drawn middle of the head, as the renderer places it.
    static glm::vec3 DrawnHead(const engine::GameObject& character)
    {
        // The column at index 3 of a world matrix is its translation. The mesh's matrix is read
        // instead of its transform because the two differ on a grown boss.
        for (engine::MeshRenderer* mesh : character.GetComponentsInChildren<engine::MeshRenderer>())
            if (mesh->GetTransform().Parent()->GetGameObject().Name() == "Head" &&
                mesh->GetGameObject().Name() == "Mesh")
                return glm::vec3(mesh->WorldMatrix()[3]);
        ADD_FAILURE() << "no head mesh on " << character.Name();
        return glm::vec3(0.0f);
    }

    static engine::Transform& Spine(Unit::BossUnit& boss)
    {
        return boss.EnemyUnitData().EnemyRagdoll->Spine()->GetTransform();
    }

    engine::GameObject* runner = nullptr;
    std::array<Unit::BossUnit*, 3> bosses{};
};

TEST_F(BossLookTest, AStrongerBossIsDrawnTallerOverTheSameBody)
{
    const float runnerHead = DrawnHead(*runner).y;
    // Starting from 0 means the weakest boss need only have its head above 0.3; each later one
    // must beat the boss before it by 0.3.
    float lastHead = 0.0f;
    for (size_t i = 0; i < POWERS.size(); ++i) {
        SCOPED_TRACE(fmt::format("power {}", POWERS[i]));
        Unit::BossUnit& boss = *bosses[i];
        const float head = DrawnHead(boss.GetGameObject()).y;
        EXPECT_NEAR(head / runnerHead, Gameplay::BossLook::DrawnHeight(POWERS[i]), 0.1f);
        EXPECT_GT(head, lastHead + 0.3f) << "more power, a taller giant";
        lastHead = head;
        // The body the physics and the fight know is the authored one whatever the power.
        EXPECT_NEAR(Spine(boss).Position().y, Spine(*bosses[0]).Position().y, 1e-4f);
        EXPECT_EQ(Spine(boss).LossyScale(), Spine(*bosses[0]).LossyScale());
    }
    // After the loop lastHead belongs to the boss of power 167, the last in POWERS.
    EXPECT_GE(lastHead / runnerHead, 2.5f) << "the strongest boss is a giant";
    EXPECT_LE(lastHead / runnerHead, 3.0f);
}

TEST_F(BossLookTest, AKnockedOutGiantIsDrawnWhereItsBodyFliesAndLies)
{
    Unit::BossUnit& boss = *bosses[2];
    const float growth = boss.GetComponent<Gameplay::BossLook>()->Growth();
    boss.Die();
    // Through the flight to the rest: across the track the drawn body keeps to the thrown one; upward it stays
    // no more above it than the standing giant's middle is above a runner-sized one.
    float risen = 0.0f;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        context.Frame();
        if (frame < 30)
            continue;
        const glm::vec3 body = Spine(boss).Position();
        engine::MeshRenderer* spineMesh = Spine(boss).GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
        const glm::vec3 drawn = glm::vec3(spineMesh->WorldMatrix()[3]);
        // The mesh's own offset from the spine is drawn enlarged: with a growth of 2.5, a mesh 0.1
        // to the side appears 0.25 to the side.
        const glm::vec3 meshOffset = spineMesh->GetTransform().Position() - body;
        ASSERT_NEAR(drawn.x, body.x + meshOffset.x * growth, 0.05f) << "frame " << frame;
        ASSERT_NEAR(drawn.z, body.z + meshOffset.z * growth, 0.05f) << "frame " << frame;
        risen = drawn.y - body.y;
        ASSERT_GE(risen, -0.05f) << "frame " << frame;
        // With a growth of 2.5 the limit is 1.6 * 1.5 + 0.3 = 2.7 above the body.
        ASSERT_LE(risen, 1.6f * (growth - 1.0f) + 0.3f) << "frame " << frame;
    }
    EXPECT_LT(Spine(boss).Position().y, 0.6f) << "the body came down";
    EXPECT_LT(risen, 0.6f) << "and the giant lies on the ground with it";
}

} // namespace
