/*
 * Checks how a component singleton records its instance: the first one is kept, a second one is
 * logged but stays alive, and the record is cleared when its holder is destroyed. A bare
 * TestManager shows these rules on their own, and VFXPool shows them on a component loaded from a
 * JSON scene, together with the growth of its particle pool. The fixture registers the component
 * types before any scene refers to them and counts the diagnostic in the context's log.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/services/ICollectParticle.h"
#include "game/services/ServicesTypes.h"
#include "game/services/Singleton.h"
#include "game/services/VFXPool.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// WarningCount compares whole log lines with this text, so it has to match the logged wording
// character for character.
constexpr const char* SECOND_INSTANCE_WARNING =
    "[Singleton] Trying to instantiate a second instance of a singleton class.";

class TestManager : public Common::Singleton<TestManager>
{
};

// Stands for the content's pooled collect effect; counts its plays.
class CollectParticle : public Behaviour, public Common::ICollectParticle
{
public:
    void Play(glm::vec3 playPosition) override
    {
        GetTransform().SetPosition(playPosition);
        ++plays;
    }
    int plays = 0;
};

class SingletonTest : public ::testing::Test
{
protected:
    // The scenes below name their components by string, so registration has to come before
    // BuildScene, and the names given here must equal the "type" values in the JSON.
    SingletonTest()
    {
        game::RegisterServicesTypes();
        ComponentRegistry::Instance().Register<TestManager>("SingletonTestManager");
        ComponentRegistry::Instance().Register<CollectParticle>("SingletonTestCollectParticle");
    }

    // Counts exact matches of the full line, prefix included, which tells one warning from two
    // where LogContains would only say that there is one.
    int WarningCount() const
    {
        int count = 0;
        for (const std::string& line : context.LogLines())
            count += line == std::string("warning: ") + SECOND_INSTANCE_WARNING;
        return count;
    }

    // As a member it is constructed before the constructor body runs, so the types are registered
    // with the context already in place.
    testing_support::SceneTestContext context;
};

TEST_F(SingletonTest, ASecondInstanceLogsTheDiagnosticAndTheFirstStaysRecorded)
{
    TestManager& first = GameObject::Create("First").AddComponent<TestManager>();
    EXPECT_EQ(WarningCount(), 0);
    TestManager& second = GameObject::Create("Second").AddComponent<TestManager>();

    EXPECT_TRUE(context.LogContains(SECOND_INSTANCE_WARNING))
        << "log: " << ::testing::PrintToString(context.LogLines());
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_EQ(TestManager::Instance(), &first);
    EXPECT_TRUE(second.IsAlive()) << "the second object stays in the scene";
}

TEST_F(SingletonTest, DestroyingTheRecordedInstanceClearsItAndInstanceFindsTheOneLeft)
{
    TestManager& first = GameObject::Create("First").AddComponent<TestManager>();
    TestManager& second = GameObject::Create("Second").AddComponent<TestManager>();

    // Second never held the record, so its destruction must not clear it.
    Object::DestroyImmediate(&second.GetGameObject());
    EXPECT_EQ(TestManager::Instance(), &first) << "destroying another instance keeps the record";

    // Third arrives while First still holds the record. Once First is destroyed the record is
    // empty, which IsInitialized reports as it is, and the Instance call then has to search the
    // scene, finds Third and records it.
    GameObject::Create("Third").AddComponent<TestManager>();
    Object::DestroyImmediate(&first.GetGameObject());
    EXPECT_FALSE(TestManager::IsInitialized());
    TestManager* found = TestManager::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetGameObject().Name(), "Third");
    EXPECT_TRUE(TestManager::IsInitialized());
}

TEST_F(SingletonTest, AnInstanceSwitchedOffOnItsWayOutGivesWayWithoutTheDiagnostic)
{
    TestManager& old = GameObject::Create("OldLevel").AddComponent<TestManager>();
    old.GetGameObject().SetActive(false);
    // Destroy is deferred, so the old object still exists, switched off, when its replacement is
    // added on the next line.
    Object::Destroy(&old.GetGameObject());
    TestManager& replacement = GameObject::Create("NewLevel").AddComponent<TestManager>();
    EXPECT_EQ(WarningCount(), 0);
    EXPECT_EQ(TestManager::Instance(), &replacement);
    // The old object's destruction is carried out in this frame, after the replacement has taken
    // the record.
    context.Frame();
    EXPECT_EQ(TestManager::Instance(), &replacement) << "the old one's destruction keeps the new record";
}

TEST_F(SingletonTest, InstanceIsNullWhenNoneExists)
{
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_FALSE(TestManager::IsInitialized());
}

TEST_F(SingletonTest, VFXPoolBuildsTenParticlesUnderItselfAndPlaysOneAtTheSpawnPoint)
{
    // The template is a root object of its own, outside Effects, so the child count below covers
    // only what the pool has built.
    const Json scene = Json::parse(R"({"name": "Level", "objects": [
        {"name": "Particle", "active": false, "components": [{"type": "SingletonTestCollectParticle"}]},
        {"name": "Effects", "components": [
            {"type": "VFXPool", "_collectParticleTemplate": {"ref": "Particle"}}]}
    ]})");
    PrefabLoader::BuildScene(scene, "Level.json", context.Runtime().ActiveScene());
    Common::VFXPool* pool = Common::VFXPool::Instance();
    ASSERT_NE(pool, nullptr);
    Transform& effects = pool->GetTransform();
    ASSERT_EQ(effects.ChildCount(), 10u);

    pool->GetParticle({2.0f, 0.5f, 7.0f});

    // The first request is expected to be served by the first child: switched on, moved to the
    // given point and played once.
    auto* played = effects.GetChild(0)->GetGameObject().GetComponent<CollectParticle>();
    EXPECT_TRUE(played->GetGameObject().ActiveSelf());
    EXPECT_EQ(played->plays, 1);
    EXPECT_EQ(played->GetTransform().Position(), glm::vec3(2.0f, 0.5f, 7.0f));
    // With the request above this makes eleven in a row and no frame runs between them. Ten
    // particles serve the first ten, and the last one needs a new particle, hence 11 children.
    for (int i = 0; i < 10; ++i)
        pool->GetParticle({});
    EXPECT_EQ(effects.ChildCount(), 11u) << "an exhausted collect pool grows";
}

TEST_F(SingletonTest, ASecondVFXPoolLogsTheDiagnosticAndInstanceKeepsTheFirst)
{
    // Both pools use the same template, and the one listed first in the scene is expected to hold
    // the record.
    const Json scene = Json::parse(R"({"name": "Level", "objects": [
        {"name": "Particle", "active": false, "components": [{"type": "SingletonTestCollectParticle"}]},
        {"name": "EffectsA", "components": [{"type": "VFXPool", "_collectParticleTemplate": {"ref": "Particle"}}]},
        {"name": "EffectsB", "components": [{"type": "VFXPool", "_collectParticleTemplate": {"ref": "Particle"}}]}
    ]})");
    PrefabLoader::BuildScene(scene, "Level.json", context.Runtime().ActiveScene());

    EXPECT_EQ(WarningCount(), 1);
    ASSERT_NE(Common::VFXPool::Instance(), nullptr);
    EXPECT_EQ(Common::VFXPool::Instance()->GetGameObject().Name(), "EffectsA");
}

} // namespace
