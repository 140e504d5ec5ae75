/*
 * Checks the effects that accompany the player's winning punch: camera shake, swelling body,
 * screen flash, sparks and a brightened enemy. SetUp builds a scene where the player has 10 and
 * the enemy 4, so the player wins, and each test starts the fight and fires OnPunch by hand. The
 * effects must start at that punch and be gone a second later, with every changed value back at
 * its starting point. The fight's own result must stay the same with the effects present.
 */
#include "UnitTestScene.h"

#include "engine/physics/Collider.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/HitFeedback.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/AttackTrigger.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

#include <algorithm>
#include <string>

using namespace units_test;

namespace {

// The player beats an enemy with the hit feedback in the scene: a camera on a fixed shot and a flash panel.
class HitFeedbackTest : public UnitTest
{
protected:
    void SetUp() override
    {
        // Roots are picked by their position in this array: floor 0, player 1, enemy 2, shot 3,
        // camera 4, flash 5. The feedback object refers to Impact, which is declared after it, so
        // references may point forward.
        const std::vector<engine::GameObject*> roots = Build(std::string("[") + FLOOR + R"(,
            {"name": "Player", "prefab": "prefabs/Player.json"},
            {"name": "Enemy", "prefab": "prefabs/Enemy.json",
             "transform": {"position": [0, 0, 60], "rotation": [0, 180, 0]},
             "overrides": [{"path": "", "component": "EnemyUnit",
                            "fields": {"_baseUnitData": {"StartPowerValue": 4}}}]},
            {"name": "Shot", "transform": {"position": [0, 5, -8]},
             "components": [{"type": "VirtualCamera", "_priority": 10}]},
            {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
            {"name": "Flash", "components": [{"type": "CanvasGroup", "_alpha": 0}]},
            {"name": "Feedback", "components": [{"type": "HitFeedback",
                "_brain": {"ref": "Camera", "component": "CameraBrain"},
                "_flash": {"ref": "Flash", "component": "CanvasGroup"},
                "_impact": {"ref": "Impact", "component": "ParticleSystem"}}]},
            {"name": "Impact", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_looping": false,
                "_duration": 0.1, "_rate": 0, "_bursts": [{"_time": 0, "_count": 10}]}]}])");
        player = roots[1]->GetComponent<Unit::PlayerUnit>();
        player->PowerHandler()->SetDefaultPowerValue(10);
        enemy = roots[2]->GetComponent<Unit::EnemyUnit>();
        brain = roots[4]->GetComponent<engine::CameraBrain>();
        flash = roots[5]->GetComponent<engine::CanvasGroup>();
        // One frame runs before the test body, so the camera brain has been updated once when a
        // test begins.
        context.Frame();
    }

    // The object that carries the animation relay is used as the top of the player's visible body;
    // meshes and colliders are both searched below it.
    engine::Transform& Model() { return player->BaseUnitData().AnimationEventHandler->GetTransform(); }
    // The mesh parts of the player's body, with their own scales before any punch.
    std::vector<engine::MeshRenderer*> Meshes()
    {
        return Model().GetGameObject().GetComponentsInChildren<engine::MeshRenderer>();
    }

    Unit::PlayerUnit* player = nullptr;
    Unit::EnemyUnit* enemy = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::CanvasGroup* flash = nullptr;
};

TEST_F(HitFeedbackTest, ThePunchFrameShakesSwellsAndFlashesAndLeavesTheFightAlone)
{
    // Taken before the punch, since both the swelling ratio and the final check compare against
    // these. They are matched by index, so Meshes() has to return the same order each time.
    std::vector<glm::vec3> bases;
    for (engine::MeshRenderer* mesh : Meshes())
        bases.push_back(mesh->GetTransform().LocalScale());
    ASSERT_FALSE(bases.empty());
    const double timeScale = engine::Time::TimeScale();
    player->GetGameObject().GetComponentInChildren<Unit::AttackTrigger>()->StartFight(*enemy);
    player->BaseUnitData().AnimationEventHandler->OnPunch();
    // The fight is what it always was: the enemy's power taken, the enemy down.
    EXPECT_FLOAT_EQ(player->PowerHandler()->CurrentPowerValue(), 14.0f);
    EXPECT_FALSE(enemy->IsAlive());
    // No frame has passed since OnPunch, so the flash must be raised within the call.
    EXPECT_GT(flash->Alpha(), 0.0f);
    float largestOffset = 0.0f;
    float largestScale = 0.0f;
    // These colliders sit under the same model as the meshes. Swelling must therefore be applied
    // to the mesh parts' own transforms and leave the colliders' local scale at 1.
    const std::vector<engine::Collider*> bones = Model().GetGameObject().GetComponentsInChildren<engine::Collider>(true);
    ASSERT_FALSE(bones.empty());
    for (int frame = 0; frame < 60; ++frame) {
        context.Frame();
        for (engine::Collider* bone : bones)
            EXPECT_EQ(bone->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the physics bodies keep their size";
        // Output() is treated as the camera pose without the shake, so the distance to the
        // transform is the shake itself. The peak is kept because on a single frame the offset may
        // be close to zero.
        largestOffset =
            std::max(largestOffset, glm::length(brain->GetTransform().Position() - brain->Output().position));
        // Measured against the mesh's own starting scale, so 1.05 means five percent larger
        // whatever scale the prefab has.
        largestScale = std::max(largestScale, Meshes()[0]->GetTransform().LocalScale().x / bases[0].x);
    }
    EXPECT_GT(largestOffset, 0.01f) << "the camera shook";
    EXPECT_GT(largestScale, 1.05f) << "the body swelled";
    // Sixty frames after the punch everything must be over: the shake, the flash and the swelling
    // all return to where they began, within rounding.
    EXPECT_FALSE(brain->IsShaking());
    EXPECT_NEAR(glm::length(brain->GetTransform().Position() - brain->Output().position), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(flash->Alpha(), 0.0f);
    const std::vector<engine::MeshRenderer*> meshes = Meshes();
    for (size_t i = 0; i < meshes.size(); ++i)
        EXPECT_NEAR(glm::length(meshes[i]->GetTransform().LocalScale() - bases[i]), 0.0f, 1e-5f) << "settled";
    EXPECT_EQ(engine::Time::TimeScale(), timeScale);
    // Comparing the time scale at the end would miss one that was changed and put back. The empty
    // trace covers the frames in between.
    EXPECT_TRUE(context.TraceOf("timescale").empty());
}

TEST_F(HitFeedbackTest, OnThePunchFrameSparksBurstAtTheBeatenBodyAndItFlashes)
{
    context.RunSeconds(1.0);
    engine::MeshRenderer& body = *enemy->GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    // The reference for both colour checks, read after a second of play and before the punch.
    const engine::Color own = body.GetColor();
    engine::ParticleSystem* impact = nullptr;
    // The fixture keeps no pointer to the sparks, and other particle systems may be in the scene,
    // so the right one is found by its name.
    for (engine::ParticleSystem* particles : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (particles->GetGameObject().Name() == "Impact")
            impact = particles;
    ASSERT_NE(impact, nullptr);

    player->GetGameObject().GetComponentInChildren<Unit::AttackTrigger>()->StartFight(*enemy);
    player->BaseUnitData().AnimationEventHandler->OnPunch();
    EXPECT_TRUE(impact->IsPlaying());
    // Impact has no authored transform, while the enemy stands at z = 60. Being within 2 units
    // shows that the system was moved to the enemy before it played.
    EXPECT_LT(glm::distance(impact->GetTransform().Position(), enemy->GetTransform().Position()), 2.0f)
        << "the sparks burst at the beaten enemy";
    // Sums the three channels, so the brightening must reach 0.5 in total and not in each channel.
    EXPECT_GT(body.GetColor().r + body.GetColor().g + body.GetColor().b, own.r + own.g + own.b + 0.5f)
        << "the beaten body flashes toward white";

    context.RunSeconds(1.0);
    EXPECT_EQ(body.GetColor(), own) << "and the body's own colour comes back";
}

} // namespace
