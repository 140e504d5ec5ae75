/*
 * Runs the collector against real colliders and checks what a picked-up coin or power item sets
 * off: saved money, events, a particle effect and the item being switched off. Tests describe
 * items as JSON, build them together with a player and an effect pool, and let a few frames pass
 * so that the overlap is found. Results are then read from the stored preferences, from handlers
 * on the events and from the effects found under the pool. Handlers are attached after the scene
 * is built and before the first frame.
 */
#include "support/FlowTestScene.h"

#include "engine/platform/Prefs.h"
#include "game/content/CoinItem.h"
#include "game/content/Collector.h"
#include "game/content/ItemParticle.h"
#include "game/content/TobbleItem.h"
#include "game/panels/CoinEvents.h"
#include "game/units/IPowerCollector.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A kinematic player whose collector sphere sits at (0, 0.9, 0), the effect pool, and items laid over it.
class CollectorTest : public flow_test::FlowTest
{
protected:
    // The collector's trigger has radius 0.6 and an item's sphere 0.4, so the two overlap while
    // their centres are less than 1.0 apart. The tests place their items well within that.
    // CollectorTransform relies on the collector being the player's first child.
    static constexpr const char* PLAYER = R"({"name": "Player",
        "components": [{"type": "Rigidbody", "_isKinematic": true, "_useGravity": false}],
        "children": [{"name": "Collector", "transform": {"position": [0, 0.9, 0]}, "components": [
            {"type": "SphereCollider", "_radius": 0.6, "_isTrigger": true},
            {"type": "CollisionChecker"},
            {"type": "Collector", "_checker": {"ref": "Player/Collector", "component": "CollisionChecker"}}]}]})";
    // Two root objects without enclosing brackets, to be spliced into the scene array. The burst
    // emits five particles at time 0 that live 0.3 s, longer than the few frames a test runs, so
    // an effect is still going when it is counted. The template is a root of its own, outside the
    // pool.
    static constexpr const char* POOL = R"({"name": "Effects", "components": [{"type": "VFXPool",
        "_collectParticleTemplate": {"ref": "Burst"}}]},
        {"name": "Burst", "active": false, "components": [{"type": "ParticleSystem", "_playOnAwake": false,
        "_looping": false, "_duration": 0.2, "_lifetime": [0.3, 0.3], "_rate": 0,
        "_bursts": [{"_time": 0, "_count": 5}], "_stopAction": "Disable"}, {"type": "ItemParticle"}]})";

    // The last argument must be one complete JSON object for a component, because it is pasted
    // between two others in the list.
    static std::string Item(const std::string& name, glm::vec3 position, const std::string& itemComponent)
    {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(position.x) + ", " +
               std::to_string(position.y) + ", " + std::to_string(position.z) +
               R"(]}, "components": [{"type": "SphereCollider", "_radius": 0.4}, {"type": "Rigidbody"},)" +
               itemComponent + R"(, {"type": "CollectableVFX"}]})";
    }

    void BuildWith(const std::vector<std::string>& items)
    {
        std::string objects = std::string("[") + PLAYER + ", " + POOL;
        for (const std::string& item : items)
            objects += ", " + item;
        // Roots are kept by name, so names within a scene must differ; a second object with the
        // same name would replace the first in the map.
        for (GameObject* root : Build(objects + "]"))
            roots[root->Name()] = root;
    }

    // An unknown name makes map::at throw, which fails the test instead of handing out a null
    // reference.
    GameObject& Root(const std::string& name) { return *roots.at(name); }
    std::map<std::string, GameObject*> roots;

    Transform& CollectorTransform() { return *Root("Player").GetTransform().GetChild(0); }

    // Counts the effects found below the pool and does not ask a particle system for its state.
    // The Burst template is not under that root and so does not add to the count.
    std::vector<CollectMechanics::ItemParticle*> PlayingEffects()
    {
        std::vector<CollectMechanics::ItemParticle*> playing;
        for (auto* effect : Root("Effects").GetComponentsInChildren<CollectMechanics::ItemParticle>())
            playing.push_back(effect);
        return playing;
    }
};

TEST_F(CollectorTest, ACoinOfThreeRaisesAndSavesTheMoneyAtOnceAndTellsThePopupsAtThePlayer)
{
    // The starting balance is stored before the scene exists; 4 plus a coin of 3 gives the 7
    // expected below.
    Prefs::SetInt("IntDataValue Money", 4);
    BuildWith({Item("Coin", {0.3f, 0.9f, 0.2f}, R"({"type": "CoinItem", "_coinValue": 3})")});
    std::vector<std::pair<Transform*, float>> popups;
    UI::CoinEvents::OnCollectItem += [&](Transform& at, float value) { popups.emplace_back(&at, value); };

    context.Frames(3);

    EXPECT_EQ(Prefs::GetInt("IntDataValue Money"), 7);
    // The value read above could come from memory alone, so the trace of preference writes is
    // searched for a line that records 7 under the money key.
    bool saved = false;
    for (const auto& line : context.TraceOf("prefs"))
        for (const auto& key : line["keys"])
            saved = saved || (key["key"] == "IntDataValue Money" && key["value"] == 7);
    EXPECT_TRUE(saved) << "the balance is committed, not only held in memory";
    ASSERT_EQ(popups.size(), 1u);
    // Addresses are compared: the popup must be given the collector's own transform, not the
    // coin's.
    EXPECT_EQ(popups[0].first, &CollectorTransform());
    EXPECT_FLOAT_EQ(popups[0].second, 3.0f);
    EXPECT_FALSE(Root("Coin").ActiveSelf());
    const auto playing = PlayingEffects();
    ASSERT_EQ(playing.size(), 1u);
    // For a coin the effect belongs at the collector, (0, 0.9, 0), and not where the coin lay.
    EXPECT_EQ(playing[0]->GetTransform().Position(), CollectorTransform().Position());
}

TEST_F(CollectorTest, ATobbleItemOfFiveRaisesPowerThroughTheCollectorWithTheEffectAtTheItem)
{
    // Off the collector's centre by about 0.51, so it is within reach and an effect placed at the
    // collector would be told apart.
    const glm::vec3 itemPlace{0.4f, 1.0f, 0.3f};
    BuildWith({Item("Tobble", itemPlace, R"({"type": "TobbleItem", "_powerValue": 5})")});
    auto* collector = CollectorTransform().GetComponent<CollectMechanics::Collector>();
    std::vector<float> gained;
    static_cast<Unit::IPowerCollector*>(collector)->PowerCollectEvent() +=
        [&](float value) { gained.push_back(value); };
    int popups = 0;
    UI::CoinEvents::OnCollectItem += [&](Transform&, float) { ++popups; };

    context.Frames(3);

    EXPECT_EQ(gained, std::vector<float>{5.0f});
    EXPECT_EQ(popups, 0);
    // The default of -1 comes back for a key that was not stored, which tells "not written" from
    // "written as 0".
    EXPECT_EQ(Prefs::GetInt("IntDataValue Money", -1), -1) << "no money for a power item";
    const auto playing = PlayingEffects();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->GetTransform().Position(), itemPlace);
    EXPECT_FALSE(Root("Tobble").ActiveSelf());
}

TEST_F(CollectorTest, EveryCollectRaisesOnItemCollectEventOnceAfterTheItemsEffect)
{
    BuildWith({Item("Coin", {0.2f, 0.9f, 0.0f}, R"({"type": "CoinItem"})"),
               Item("Tobble", {-0.2f, 0.9f, 0.0f}, R"({"type": "TobbleItem", "_powerValue": 2})")});
    // Three handlers write to one list, so it shows the order across different events. A valid run
    // is coin, collected, power, collected, or the same with the power item first.
    std::vector<std::string> order;
    CollectMechanics::Collector::OnItemCollectEvent += [&] { order.push_back("collected"); };
    UI::CoinEvents::OnCollectItem += [&](Transform&, float) { order.push_back("coin"); };
    CollectorTransform().GetComponent<CollectMechanics::Collector>()->OnPowerCollectEvent +=
        [&](float) { order.push_back("power"); };

    context.Frames(6);

    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "collected"), 2);
    // Which item is taken first is left open; the places of the effects, 0 and 2, are fixed.
    for (size_t i : {size_t(0), size_t(2)})
        EXPECT_NE(order[i], "collected") << "each item's own effect comes first";
    EXPECT_EQ(order[1], "collected");
    EXPECT_EQ(order[3], "collected");
}

TEST_F(CollectorTest, AnItemIsPassedOverOnlyOnceItsObjectIsSwitchedOff)
{
    BuildWith({Item("Off", {0.2f, 0.9f, 0.0f}, R"({"type": "CoinItem", "_coinValue": 2})"),
               Item("Disabled", {-0.2f, 0.9f, 0.0f}, R"({"type": "CoinItem", "_coinValue": 5})")});
    Root("Off").SetActive(false);
    Root("Disabled").GetComponent<CollectMechanics::CoinItem>()->SetEnabled(false);
    int collects = 0;
    CollectMechanics::Collector::OnItemCollectEvent += [&] { ++collects; };
    auto* collector = CollectorTransform().GetComponent<CollectMechanics::Collector>();
    // Calls the collector directly, so the check for a switched-off object is exercised without
    // depending on the trigger finding it.
    collector->CollectItem(*Root("Off").GetComponent<CollectMechanics::CoinItem>());
    context.Frames(3);
    // The values 2 and 5 tell the coins apart: a total of 7 would mean the switched-off object was
    // collected too.
    EXPECT_EQ(Prefs::GetInt("IntDataValue Money"), 5) << "a switched-off component is still there to collect";
    EXPECT_EQ(collects, 1);
    EXPECT_FALSE(Root("Disabled").ActiveSelf());
}

TEST_F(CollectorTest, TwelveCollectsAtOnceGrowTheEffectPoolInsteadOfFailing)
{
    std::vector<std::string> coins;
    // The coins lie from z = 0 to 0.22, all within reach together. They set no value and count 1
    // each, hence the total of 12.
    for (int i = 0; i < 12; ++i)
        coins.push_back(Item("Coin" + std::to_string(i), {0.0f, 0.9f, 0.02f * float(i)}, R"({"type": "CoinItem"})"));
    BuildWith(coins);

    context.Frames(3);

    EXPECT_EQ(PlayingEffects().size(), 12u);
    EXPECT_EQ(Prefs::GetInt("IntDataValue Money"), 12);
}

} // namespace
