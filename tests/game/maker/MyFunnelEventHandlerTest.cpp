/*
 * Checks that a level's handler turns game events into analytics calls of the form "design
 * funnel:" plus a step name. A test puts a start source and the handler on a level, raises
 * collect, start, boss or enemy deaths, and counts the matching texts in the recording SDK. The
 * collect and boss events are static and outlive a level, so the tests also destroy levels and
 * check that no listener stays behind. First-time steps additionally rest on stored preferences,
 * which carry over from one level to the next.
 */
#include "support/FlowTestScene.h"

#include "RecordingSdk.h"
#include "engine/platform/Prefs.h"
#include "game/content/Collector.h"
#include "game/maker/ILevelStartSource.h"
#include "game/maker/MyFunnelEventHandler.h"
#include "game/units/BossUnit.h"
#include "game/units/EnemyUnit.h"

#include <algorithm>

using Brackenfly::Scripts::MyAnalytics::MyFunnelEventHandler;

namespace {

// Stands in for the level: raises its start on demand.
class StartingLevel : public engine::Behaviour, public Brackenfly::Scripts::MyAnalytics::ILevelStartSource
{
public:
    engine::Event<>& LevelStartedEvent() override { return OnLevelStarted; }
    engine::Event<> OnLevelStarted;
};

class MyFunnelEventHandlerTest : public flow_test::FlowTest
{
protected:
    MyFunnelEventHandlerTest() : sdk(maker_test::RecordingSdk::Install())
    {
        // Registered by name because the enemy test creates this component from scene JSON.
        engine::ComponentRegistry::Instance().Register<StartingLevel>("StartingLevel");
    }

    engine::GameObject& MakeLevel()
    {
        // The start source goes on first, so it is already on the object when the handler is
        // added.
        engine::GameObject& object = engine::GameObject::Create("Level");
        object.AddComponent<StartingLevel>();
        object.AddComponent<MyFunnelEventHandler>();
        return object;
    }
    long Sent(const std::string& step) const
    {
        // Compares whole texts. The recorder appends a value after a space, so a step sent with a
        // value would not be counted here.
        return std::count(sdk->calls.begin(), sdk->calls.end(), "design funnel:" + step);
    }

    std::shared_ptr<maker_test::RecordingSdk> sdk;
};

TEST_F(MyFunnelEventHandlerTest, TheFirstCollectEverIsReportedOnceAndTheHandlerLeavesTheEvent)
{
    auto& collected = CollectMechanics::Collector::OnItemCollectEvent;
    // The event is static and may have other listeners, so the counts below are relative to this
    // baseline.
    const size_t othersListening = collected.Count();
    engine::GameObject& first = MakeLevel();
    EXPECT_EQ(collected.Count(), othersListening + 1);
    collected.Invoke();
    collected.Invoke();
    EXPECT_EQ(Sent("First Item Collected"), 1);
    // Despite its name, the key reads 0 until the first collect has been reported and 1
    // afterwards.
    EXPECT_EQ(engine::Prefs::GetInt("isFirstCollect"), 1);
    EXPECT_EQ(collected.Count(), othersListening) << "unsubscribed after the first collect";
    engine::Object::DestroyImmediate(&first);

    // The next level of the same installation reports nothing for collecting, and leaves the event too.
    engine::GameObject& second = MakeLevel();
    collected.Invoke();
    EXPECT_EQ(Sent("First Item Collected"), 1);
    EXPECT_EQ(collected.Count(), othersListening);
    engine::Object::DestroyImmediate(&second);
}

TEST_F(MyFunnelEventHandlerTest, ADestroyedLevelStopsListeningBeforeAnyCollect)
{
    auto& collected = CollectMechanics::Collector::OnItemCollectEvent;
    const size_t othersListening = collected.Count();
    // Created and destroyed with no frame in between, so the subscription has to be both made and
    // dropped without one.
    engine::Object::DestroyImmediate(&MakeLevel());
    EXPECT_EQ(collected.Count(), othersListening);
    collected.Invoke();
    EXPECT_EQ(Sent("First Item Collected"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("isFirstCollect"), 0) << "kept for the level that sees the first collect";
}

TEST_F(MyFunnelEventHandlerTest, TheFirstTapEverIsReportedOnce)
{
    // The first round sends one report for two starts and the second round none, which leaves a
    // total of 1.
    for (int level = 0; level < 2; ++level) {
        engine::GameObject& object = MakeLevel();
        auto& started = object.GetComponent<StartingLevel>()->OnLevelStarted;
        started.Invoke();
        started.Invoke();
        // An absolute zero works here because the event belongs to this level's own component,
        // unlike the static collect event.
        EXPECT_EQ(started.Count(), 0u);
        engine::Object::DestroyImmediate(&object);
    }
    EXPECT_EQ(Sent("First Tap To Move"), 1);
}

TEST_F(MyFunnelEventHandlerTest, EveryBossDeathIsReportedWhileTheLevelLives)
{
    auto& bossDied = Unit::BossUnit::OnBossDieEvent;
    engine::GameObject& level = MakeLevel();
    bossDied.Invoke();
    bossDied.Invoke();
    // Unlike the first-time steps, two deaths give two reports.
    EXPECT_EQ(Sent("Boss Die"), 2);
    engine::Object::DestroyImmediate(&level);
    bossDied.Invoke();
    EXPECT_EQ(Sent("Boss Die"), 2) << "a destroyed level no longer listens";
}

TEST_F(MyFunnelEventHandlerTest, EachWatchedEnemyThatDiesIsReported)
{
    // The handler's list names Enemy0 and Enemy1. Enemy2 is built below but left out of it.
    std::string objects =
        R"([{"name": "Level", "components": [{"type": "StartingLevel"}, {"type": "MyFunnelEventHandler",
        "_enemies": [{"ref": "Enemy0", "component": "EnemyUnit"}, {"ref": "Enemy1", "component": "EnemyUnit"}]}]})";
    for (int i = 0; i < 3; ++i)
        objects += R"(, {"name": "Enemy)" + std::to_string(i) + R"(", "prefab": "prefabs/Enemy.json",
            "transform": {"position": [)" +
                   std::to_string(3 * i) + R"(, 0, 40]}})";
    // The level is the first root, so enemy i is found at index 1 + i.
    const std::vector<engine::GameObject*> roots = Build(objects + "]");
    context.Frame();
    // The counts are running totals: enemy 2 adds nothing, enemies 0 and 1 add one each, and a
    // second Die on enemy 1 leaves the total at 2.
    const struct
    {
        size_t enemy;
        long sent;
    } deaths[] = {{2, 0}, {0, 1}, {1, 2}, {1, 2}};
    for (const auto& death : deaths) {
        roots[1 + death.enemy]->GetComponent<Unit::EnemyUnit>()->Die();
        EXPECT_EQ(Sent("Enemy Die"), death.sent) << "after enemy " << death.enemy << " (the third is not watched)";
    }
    EXPECT_TRUE(context.LogContains("Analytics - Funnel: Enemy Die"));
}

} // namespace
