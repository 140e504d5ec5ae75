/*
 * Loads the shipped scenes, prefabs and levels and fails when a component expected in one of them
 * is missing. Each test gets an asset's objects, collects the registered names of their components
 * into a multiset and compares that with the lists below. Names are read through the component
 * registry, so the comparison uses the same strings as the asset files' component types. Levels
 * get stricter checks than other assets: what sits on the root, how the level ends, and which
 * enemies its funnel watches. Level templates and level scenes share those checks, so a rule added
 * to ExpectLevel applies to both.
 */
#include "support/FlowTestScene.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"
#include "game/flow/LevelTemplatesContainer.h"
#include "game/flow/ScenesContainer.h"
#include "game/maker/MyFunnelEventHandler.h"
#include "game/units/EnemyUnit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace flow_test;

namespace {

// Every component the game is built from must be put somewhere in the shipped assets: one built but never placed
// does nothing in the game, however well its own tests pass. These lists say where each belongs; they are
// written down here, not read from the assets.

struct Placement
{
    // Path as the build list and the prefab loader take it; for a scene it must equal the build
    // list's entry character for character.
    const char* asset;
    // Registered names that must each occur at least once; further components or repeats in the
    // asset do not fail the check.
    std::vector<const char*> components;
};

// Order matters: the boot test takes entry 0 and the game scene test entry 1.
const Placement SCENES[] = {
    {"scenes/Boot.json",
     {"Loader", "MyAnalyticsManager", "LevelLengthTimer", "GameAnalyticsStarter", "AttributionStarter",
      "SocialSdkStarter", "MyAdsManager", "RateUsManager", "MyPoliciesManager", "MyBuildSettings",
      "MyProjectQuality", "SceneKeepAlive"}},
    {"scenes/Game.json",
     {"MainController", "LevelManagerController", "SceneUI", "GameWindow", "VictoryWindow", "LosingWindow",
      "ActionToPlay", "MoneyMultiplyView", "ResourceView", "PopupInformation", "SettingsExpandButton", "SoundButton",
      "VibroButton", "DevPanelButton", "FpsCounter"}},
};

// A component may sit anywhere in the prefab, since the test collects names from the root and
// everything under it.
const Placement PREFABS[] = {
    {"prefabs/Player.json", {"PlayerUnit", "Power", "Collector", "AttackTrigger", "AnimationEventHandler", "PowerView",
                             "PlayerHighlighter", "PlayerAura", "PlayerTrail"}},
    {"prefabs/Enemy.json", {"EnemyUnit", "Power", "VisionTrigger", "EnemyRagdoll", "AnimationEventHandler", "Bubble"}},
    {"prefabs/Boss.json",
     {"BossUnit", "Power", "BossVFX", "BossSpine", "EnemyRagdoll", "AnimationEventHandler", "Bubble"}},
    {"prefabs/items/Coin.json", {"CoinItem"}},
    {"prefabs/items/TobbleItem.json", {"TobbleItem", "CollectableVFX"}},
    {"prefabs/effects/CollectBurst.json", {"ItemParticle"}},
    {"prefabs/obstacles/Saw.json", {"SawObstacle"}},
    {"prefabs/obstacles/SlidingSaw.json", {"SawObstacle"}},
    {"prefabs/obstacles/SawChain.json", {"Chain", "Sawtooth"}},
    {"prefabs/obstacles/Rope.json", {"Rope", "RopePart"}},
    {"prefabs/finishers/BaseFinisher.json", {"BaseFinisher", "CollisionChecker"}},
    {"prefabs/finishers/BossFinisher.json",
     {"BossFinisher", "CollisionChecker", "BossUnit", "MoneyMultiplayer", "NumberTextMultiplayer"}},
    {"prefabs/finishers/MultiplierRuler.json", {"MoneyMultiplayer", "NumberTextMultiplayer"}},
    {"prefabs/CameraRig.json", {"CameraController"}},
    {"prefabs/story/Captive.json", {"Serane", "Bubble"}},
    {"prefabs/story/FlirtingSerane.json", {"FlirtingSerane", "Bubble"}},
    {"prefabs/story/Companion.json", {"PowerUnit", "Bubble"}},
    {"prefabs/ui/TapBarPanel.json", {"TapBar", "TapBarView", "HandUI"}},
    {"prefabs/ui/TutorialHand.json", {"HandUI"}},
    {"prefabs/ui/ResourceViewElement.json", {"ResourceViewElement"}},
    {"prefabs/ui/DevPanelWindow.json",
     {"DevPanelWindow", "FpsCounterDevOption", "LoadLevelDevOption", "LevelDropDownList", "DevLoadLevelButton",
      "HideAllUIButton"}},
    {"prefabs/RateUsPopUp.json", {"RateUsPopUp", "RateUsStarElement"}},
    {"prefabs/PoliciesPopUp.json", {"MyPoliciesPopUp"}},
};

// On the root of every level, whether a template or a scene.
const std::vector<const char*> LEVEL_ROOT = {"Level", "MyFunnelEventHandler"};
// Somewhere in every level.
const std::vector<const char*> LEVEL_CONTENT = {"MyLightningSettings", "PlayerUnit", "CameraController"};
// Exactly one of these ends every level.
const std::vector<std::string> LEVEL_ENDINGS = {"BaseFinisher", "BossFinisher", "PlotScript1", "PlotScript2",
                                                "PlotScript3"};

// Holds the name collection and level checks shared by the tests; the helpers are static and take
// all they need as arguments.
class PlacedComponentsTest : public FlowTest
{
protected:
    // The registered names of the components on `object`, or on it and everything under it.
    static std::multiset<std::string> NamesOn(const engine::GameObject& object, bool below)
    {
        // A multiset rather than a set, because ExpectLevel counts how often an ending occurs.
        std::multiset<std::string> names;
        const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
        const std::vector<engine::Component*> components =
            below ? object.GetComponentsInChildren<engine::Component>(true) : object.Components();
        // A component the registry has no type for adds no name, so an unregistered class shows up
        // as missing even when it is attached.
        for (const engine::Component* component : components)
            if (const engine::TypeInfo* type = registry.Of(*component))
                names.insert(type->name);
        return names;
    }
    // Merging multisets keeps repeats: a name found once under each of two roots ends up with a
    // count of 2.
    static std::multiset<std::string> NamesIn(const std::vector<engine::GameObject*>& roots)
    {
        std::multiset<std::string> names;
        for (const engine::GameObject* root : roots)
            names.merge(NamesOn(*root, true));
        return names;
    }

    // Uses EXPECT, not ASSERT, so one run names each missing component instead of stopping at the
    // first.
    static void ExpectPlaced(const std::multiset<std::string>& found, const std::vector<const char*>& expected,
                             const std::string& where)
    {
        for (const char* component : expected)
            EXPECT_TRUE(found.contains(component)) << "no " << component << " in " << where;
    }

    // Searches the build list from index 0 and returns the first match, or -1 when the path is not
    // listed; callers must rule out -1 before loading.
    static int BuildIndexOf(const std::string& path)
    {
        for (int index = 0; index < engine::SceneManager::SceneCountInBuildSettings(); ++index)
            if (engine::SceneManager::ScenePathByBuildIndex(index) == path)
                return index;
        return -1;
    }

    // The root components, the content, one ending, and a funnel watching exactly the level's enemies.
    static void ExpectLevel(const engine::GameObject& root, const std::string& where)
    {
        // Only the root's own components count here; a Level placed on a child object fails this
        // check although the search below would find it.
        ExpectPlaced(NamesOn(root, false), LEVEL_ROOT, where + " (its root)");
        const std::multiset<std::string> content = NamesOn(root, true);
        ExpectPlaced(content, LEVEL_CONTENT, where);
        // Sums over all ending names, so no ending gives 0, two BaseFinisher components give 2,
        // and a BaseFinisher beside a PlotScript1 also gives 2; each of these fails.
        size_t endings = 0;
        for (const std::string& ending : LEVEL_ENDINGS)
            endings += content.count(ending);
        EXPECT_EQ(endings, 1u) << where << " needs one ending";

        // The LEVEL_ROOT check above already looks for the funnel by name, so its absence needs no
        // second failure here; returning keeps the lines below from using a null pointer.
        const auto* funnel = root.GetComponent<Brackenfly::Scripts::MyAnalytics::MyFunnelEventHandler>();
        if (!funnel)
            return;
        // Being a set, this drops repeated entries, which is what the size comparison below relies
        // on.
        std::set<const Unit::BaseUnit*> watched;
        for (const engine::Ref<Unit::BaseUnit>& enemy : funnel->Enemies())
            watched.insert(enemy.Get());
        // Stored as BaseUnit pointers, the type the funnel's references give, so the two sets can
        // be compared directly.
        std::set<const Unit::BaseUnit*> enemies;
        for (const Unit::EnemyUnit* enemy : root.GetComponentsInChildren<Unit::EnemyUnit>(true))
            enemies.insert(enemy);
        // Three references to two different enemies leave 2 pointers in the set against 3 in the
        // list. The set comparison after it cannot see such a repeat; it finds enemies left out
        // and units from elsewhere.
        EXPECT_EQ(watched.size(), funnel->Enemies().size()) << where << ": an enemy listed twice or a lost reference";
        EXPECT_EQ(watched, enemies) << where << ": the funnel watches every enemy on the track and nothing else";
    }
};

// Each scene on a fresh runtime; the boot scene's objects move to the persistent scene as they are made.
TEST_F(PlacedComponentsTest, TheBootSceneHoldsTheMakerServicesAndTheLoader)
{
    const Placement& boot = SCENES[0];
    const int index = BuildIndexOf(boot.asset);
    // ASSERT stops the test here, so LoadSceneNow is not called with -1.
    ASSERT_GE(index, 0) << boot.asset << " is not in the build list";
    engine::SceneManager::LoadSceneNow(index);
    // Starts with the roots still in the active scene and adds the persistent ones, so a service
    // counts wherever it is when the load returns.
    std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
    for (engine::GameObject* root : context.Runtime().PersistentScene().GetRootGameObjects())
        roots.push_back(root);
    ExpectPlaced(NamesIn(roots), boot.components, boot.asset);
}

TEST_F(PlacedComponentsTest, TheGameSceneHoldsTheLoopTheWindowsAndThePanels)
{
    const Placement& game = SCENES[1];
    const int index = BuildIndexOf(game.asset);
    ASSERT_GE(index, 0) << game.asset << " is not in the build list";
    engine::SceneManager::LoadSceneNow(index);
    // Looks at the active scene only; a component moved to the persistent scene would not be
    // found.
    ExpectPlaced(NamesIn(engine::SceneManager::GetActiveScene().GetRootGameObjects()), game.components, game.asset);
}

TEST_F(PlacedComponentsTest, EachNamedPrefabHoldsItsComponents)
{
    // The templates are inspected as loaded, without placing a copy in a scene.
    for (const Placement& prefab : PREFABS)
        ExpectPlaced(NamesOn(engine::PrefabLoader::LoadTemplate(prefab.asset), true), prefab.components,
                     prefab.asset);
}

TEST_F(PlacedComponentsTest, EveryShippedLevelCarriesTheFunnelBesideItsLevelWatchingItsEnemies)
{
    const auto& templates = engine::ConfigAssets::Get<Infrastructure::LevelTemplatesContainer>().Levels();
    // With an empty list the loop would check nothing and the test would pass, hence the
    // assertion; the same goes for the scene list below.
    ASSERT_FALSE(templates.empty());
    for (const engine::Ref<Infrastructure::Level>& level : templates) {
        // An entry that refers to nothing ends the test here, before it is dereferenced.
        ASSERT_TRUE(level);
        ExpectLevel(level->GetGameObject(), "level template " + level->GetGameObject().Name());
    }

    // A copy of the container, so the list being walked does not depend on what the scene loads do
    // to the stored config.
    auto scenes = engine::ConfigAssets::Get<Infrastructure::ScenesContainer>();
    ASSERT_FALSE(scenes.GetScenes().empty());
    for (const Infrastructure::SceneReference& scene : scenes.GetScenes()) {
        // Additive loading leaves the scenes already loaded in place, so only the roots of the
        // scene just returned are examined.
        engine::Scene& loaded =
            engine::SceneManager::LoadSceneNow(scene.BuildIndex(), engine::LoadSceneMode::Additive);
        // Counts the roots that carry a Level. Without the check after the loop, a scene with no
        // Level at its root would pass, because ExpectLevel would not have run for it.
        size_t levels = 0;
        for (const engine::GameObject* root : loaded.GetRootGameObjects())
            if (root->GetComponent<Infrastructure::Level>()) {
                ++levels;
                ExpectLevel(*root, "level scene " + scene.ScenePath());
            }
        EXPECT_EQ(levels, 1u) << scene.ScenePath() << " has one level at its root";
    }
}

} // namespace
