/*
 * Exercises the manager that copies level templates under a holder object, from picking a level to
 * storing the result. The fixture creates holder, manager and event counters, and the tests drive
 * frames and time themselves. Which level is built depends on stored preferences: the level index,
 * the level number and the version of the list the index was saved on. Much of the code checks how
 * those interact, including indices outside the list and indices saved on earlier lists. A derived
 * fixture covers lists that yield no level, which must be reported once and leave no current
 * level.
 */
#include "support/FlowTestScene.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/platform/Prefs.h"
#include "game/flow/LevelStartFailure.h"
#include "game/flow/TemplateLevelManager.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>
#include <vector>

using namespace flow_test;
using Infrastructure::Level;
using Infrastructure::LevelTemplatesContainer;
using Infrastructure::TemplateLevelManager;

namespace {

// Away from the origin, so a level left at the default position would fail the placement check.
constexpr glm::vec3 HOLDER_POSITION{3.0f, 0.0f, 50.0f};

// A holder away from the origin and a template manager over the project's levels (or a list set per test).
class TemplateLevelManagerTest : public FlowTest
{
protected:
    // Sets up one case. With 0 the configured list stays as it is; Make(10) replaces it by ten
    // references to its first level, so valid indices are 0 to 9. The final frame runs the new
    // objects before a test asks for a level.
    void Make(int copiesOfFirstLevel = 0)
    {
        if (copiesOfFirstLevel > 0) {
            LevelTemplatesContainer container = engine::ConfigAssets::Get<LevelTemplatesContainer>();
            container.SetEntries(std::vector(static_cast<size_t>(copiesOfFirstLevel), container.Levels().front()));
            engine::ConfigAssets::Set(container);
        }
        holder = &engine::GameObject::Create("LevelHolder");
        holder->GetTransform().SetPosition(HOLDER_POSITION);
        holder->AddComponent<Infrastructure::TemplateLevelHolder>();
        manager = &engine::GameObject::Create("LevelManager").AddComponent<TemplateLevelManager>();
        loads = std::make_unique<EventCounter>(manager->OnLevelLoaded);
        wins = std::make_unique<EventCounter>(manager->OnLevelCompleted);
        losses = std::make_unique<EventCounter>(manager->OnLevelNotPassed);
        context.Frame();
    }

    void TearDown() override { ExpectNoErrors(); }

    // The copy is made inside LoadLevel and announced in the frame after it. The result is
    // dereferenced, so this suits only cases where a level is built.
    Level& LoadAndWait()
    {
        manager->LoadLevel();
        context.Frame();
        return *manager->CurrentLevel();
    }

    // Starts the level, finishes it, then waits long enough for the win to be counted and the next
    // index stored.
    void Win(Level& level)
    {
        level.StartGameProcess();
        level.Player()->OnFinish();
        context.RunSeconds(2.7);
    }

    // Removes the holder (with the level under it) and the manager, for the next case of a table.
    void Clear()
    {
        // Destroyed at once rather than at the end of the frame, so the next Make does not meet a
        // second holder or manager.
        engine::Object::DestroyImmediate(&manager->GetGameObject());
        engine::Object::DestroyImmediate(holder);
    }

    // Both pointers are valid from Make until Clear; the next Make sets them again.
    engine::GameObject* holder = nullptr;
    TemplateLevelManager* manager = nullptr;
    // Made anew by each Make, so counts start from 0 for each case of a table.
    std::unique_ptr<EventCounter> loads;
    std::unique_ptr<EventCounter> wins;
    std::unique_ptr<EventCounter> losses;
};

TEST_F(TemplateLevelManagerTest, BuildsTheStoredLevelUnderTheHolderAndAnnouncesItOnItsFirstFrame)
{
    Make();
    // Set after Make, which works because the index is read when LoadLevel runs; index 1 is the
    // second level.
    engine::Prefs::SetInt("CurrentLevelNumber", 1);
    manager->LoadLevel();
    Level* level = manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Name(), "Level2");
    EXPECT_EQ(level->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(level->GetTransform().Position(), HOLDER_POSITION);
    EXPECT_EQ(loads->Value(), 0) << "announced on the level's first frame, not when copied";
    context.Frame();
    EXPECT_EQ(loads->Value(), 1);
}

TEST_F(TemplateLevelManagerTest, ReloadingRemovesTheOldCopyAtTheEndOfTheFrame)
{
    Make();
    Level& first = LoadAndWait();
    // Tells whether the first copy still exists, which the raw reference could not do after its
    // destruction.
    engine::Ref<Level> old(&first);
    manager->LoadLevel();
    EXPECT_TRUE(old) << "destroyed at the end of the frame, not at once";
    context.Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::FindObjectsOfType<Level>().size(), 1u);
    // One announcement for each of the two loads; removing the old copy adds none.
    EXPECT_EQ(loads->Value(), 2);
}

TEST_F(TemplateLevelManagerTest, AStoredIndexOutsideTheListPlaysTheLastLevelAndWrapsAfterIt)
{
    // In a list of ten, 10 is the first index past the end; negative values are treated like those
    // that are too large.
    for (const int stored : {12, 10, -1, -3, 999999}) {
        SCOPED_TRACE(stored);
        // Wipes what the previous pass stored, such as the completed-lists count, which must be 1
        // after each win.
        engine::Prefs::DeleteAll();
        Make(10);
        engine::Prefs::SetInt("CurrentLevelNumber", stored);
        Level& level = LoadAndWait();
        // For a stored 12 the manager plays index 9 but does not write it back. The win then
        // counts on from 9, past the end, so the store becomes 0 and not 13.
        EXPECT_EQ(manager->CurrentLevelIndexInMemory(), 9);
        EXPECT_EQ(loads->Value(), 1);
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", 0), stored) << "the store keeps its value";
        Win(level);
        EXPECT_EQ(wins->Value(), 1);
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 0);
        EXPECT_EQ(engine::Prefs::GetInt("AllLevelsCompleted", -1), 1);
        Clear();
    }
}

// A player saved on the sixteen-level list (an index and a level number, no list version) goes on with the level
// that replaced the one saved, once; the same number stored afterwards is this list's own.
TEST_F(TemplateLevelManagerTest, AnIndexSavedOnTheEarlierListMovesOnceToTheLevelThatReplacedIt)
{
    const LevelTemplatesContainer& shipped = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    // The earlier list is version 1, so a shipped list of the same version would have nothing to
    // move.
    ASSERT_GT(shipped.listVersion, 1);
    struct Case
    {
        int stored;
        const char* level;
    };
    for (const Case& c : {Case{8, "Level6"}, Case{0, "Level1"}, Case{14, "Level9"}}) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("CurrentLevelNumber", c.stored);
        // The level number marks a player who has really played. An index without it is taken as
        // the current list's own, as a later test shows.
        engine::Prefs::SetInt("Level", c.stored + 1);
        Make();
        Level& level = LoadAndWait();
        EXPECT_EQ(level.GetGameObject().Name(), c.level);
        // The moved index is also written to the store, so memory and store agree after the load.
        EXPECT_EQ(manager->CurrentLevelIndexInMemory(), engine::Prefs::GetInt("CurrentLevelNumber", -1));
        EXPECT_EQ(engine::Prefs::GetInt("LevelListVersion", -1), shipped.listVersion);
        // Puts the old number back while the list version is now stored. A second move would turn
        // 8 into something else; it has to stay 8.
        engine::Prefs::SetInt("CurrentLevelNumber", c.stored);
        LoadAndWait();
        EXPECT_EQ(manager->CurrentLevelIndexInMemory(), c.stored) << "moved once only";
        Clear();
    }
    // Index 9 was the captive story; its level is built by the story tests, here only where it went is looked at.
    const int moved = shipped.MigratedIndex(1, 9);
    // Both bounds are asserted before the value is used as an index into the levels.
    ASSERT_GE(moved, 0);
    ASSERT_LT(moved, static_cast<int>(shipped.Levels().size()));
    EXPECT_EQ(shipped.Levels()[static_cast<size_t>(moved)]->GetGameObject().Name(), "CaptiveLevel");
}

// A player saved on an earlier forty-level list (its version stored with the index) goes on with the level of the
// same name, once.
TEST_F(TemplateLevelManagerTest, AnIndexSavedWithAnEarlierListVersionMovesOnceToTheSameLevel)
{
    const LevelTemplatesContainer& shipped = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    // Skips the version 1 list, which the test above covers, and takes the first later one.
    const auto earlier = std::find_if(shipped.previousLists.begin(), shipped.previousLists.end(),
                                      [](const auto& previous) { return previous.version > 1; });
    ASSERT_NE(earlier, shipped.previousLists.end()) << "the list keeps its forty-level predecessor";
    std::vector<int> moved = earlier->nextIndex;
    // Sorting brings equal targets together: {2, 0, 2} becomes {0, 2, 2}, where adjacent_find
    // stops at the pair. Reaching the end proves that no two old indices lead to the same level.
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(std::adjacent_find(moved.begin(), moved.end()), moved.end()) << "no two saved levels meet";
    // Looks for the first index that the migration changes, since one that maps to itself could
    // not show whether a move took place. With targets {0, 1, 3} this stops at 2. The bound is
    // tested first, so an unchanged list ends the loop without looking past it.
    int stored = 0;
    while (stored < static_cast<int>(earlier->nextIndex.size()) &&
           shipped.MigratedIndex(earlier->version, stored) == stored)
        ++stored;
    ASSERT_LT(stored, static_cast<int>(earlier->nextIndex.size())) << "the order changed since";
    engine::Prefs::SetInt("CurrentLevelNumber", stored);
    engine::Prefs::SetInt("LevelListVersion", earlier->version);
    Make();
    LoadAndWait();
    EXPECT_EQ(manager->CurrentLevelIndexInMemory(), shipped.MigratedIndex(earlier->version, stored));
    EXPECT_EQ(engine::Prefs::GetInt("LevelListVersion", -1), shipped.listVersion);
    // Same number again, but the store now carries the current version, so it must be used
    // unchanged.
    engine::Prefs::SetInt("CurrentLevelNumber", stored);
    LoadAndWait();
    EXPECT_EQ(manager->CurrentLevelIndexInMemory(), stored) << "moved once only";
    Clear();
}

TEST_F(TemplateLevelManagerTest, AFreshInstallOrAnIndexStoredAloneIsTakenAsThisListsOwn)
{
    const int version = engine::ConfigAssets::Get<LevelTemplatesContainer>().listVersion;
    Make();
    LoadAndWait();
    EXPECT_EQ(manager->CurrentLevelIndexInMemory(), 0);
    // Loading for the first time does not store an index, though it does store the list version.
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLevelNumber"));
    EXPECT_EQ(engine::Prefs::GetInt("LevelListVersion", -1), version);
    Clear();

    engine::Prefs::DeleteAll();
    // No level number and no list version go with it, so 10 is not moved and is read as a position
    // in the current list.
    engine::Prefs::SetInt("CurrentLevelNumber", 10);
    Make();
    EXPECT_EQ(LoadAndWait().GetGameObject().Name(), "Level7");
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 10);
}

TEST_F(TemplateLevelManagerTest, LoadingByIdLeavesTheIndexAndTheStoreAlone)
{
    Make();
    engine::Prefs::SetInt("CurrentLevelNumber", 0);
    LoadAndWait();
    manager->LoadLevel(1);
    context.Frame();
    EXPECT_EQ(manager->CurrentLevel()->GetGameObject().Name(), "Level2");
    EXPECT_EQ(manager->CurrentLevelIndexInMemory(), 0);
    Win(*manager->CurrentLevel());
    // The stored 0 becomes 1. Counting on from the id would have given 2.
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 1) << "advanced from the stored index, not the id";
}

TEST_F(TemplateLevelManagerTest, OnlyTheFirstResultOfALevelIsReported)
{
    // One row of the table: which result comes first, and the counts expected once both have been
    // raised.
    struct Case
    {
        const char* name;
        bool winFirst;
        int wins;
        int losses;
    };
    const Case cases[] = {{"death after a win", true, 1, 0}, {"finish after a death", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        Make();
        Level& level = LoadAndWait();
        level.StartGameProcess();
        Unit::PlayerUnit& player = *level.Player();
        // The player's events are raised directly, so both results reach the level in the chosen
        // order whatever the player's own methods would allow.
        if (c.winFirst) {
            player.OnFinishEvent.Invoke();
            player.OnDieEvent.Invoke();
        } else {
            player.OnDieEvent.Invoke();
            // Lets the loss take effect before the late finish arrives.
            context.RunSeconds(1.1);
            player.OnFinishEvent.Invoke();
        }
        context.RunSeconds(1.5);
        EXPECT_EQ(wins->Value(), c.wins);
        EXPECT_EQ(losses->Value(), c.losses);
        // Without a stored value the level number counts as 1, so a win gives 2 and a loss leaves
        // 1.
        EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 1 + c.wins);
        Clear();
    }
}

TEST_F(TemplateLevelManagerTest, DebugLevelIsBuiltWhateverTheStoreSays)
{
    LevelTemplatesContainer container = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    // Stored index 0 would build the first level, so seeing Level2 proves that the debug level was
    // chosen.
    container.SetDebug(true, container.Levels().at(1));
    engine::ConfigAssets::Set(container);
    Make();
    engine::Prefs::SetInt("CurrentLevelNumber", 0);
    EXPECT_EQ(LoadAndWait().GetGameObject().Name(), "Level2");
}

// The failures log errors on purpose; each case checks its own.
class TemplateListFailureTest : public TemplateLevelManagerTest
{
protected:
    // Replaces the inherited check for logged errors, which each case here would fail.
    void TearDown() override {}
};

TEST_F(TemplateListFailureTest, AListThatBuildsNoLevelIsReportedWithItsFile)
{
    struct Case
    {
        const char* name;
        bool debug;
        // How many of the project's levels stay in the list; 0 empties it.
        size_t levels;
        int id; // LoadLevel(id), or -1 for the stored level
        std::string reason;
    };
    const Case cases[] = {
        {"an empty list", false, 0, -1, "config/LevelTemplatesContainer.json: no level templates are listed"},
        {"debug without a debug level", true, 2, -1,
         "config/LevelTemplatesContainer.json: debugLevel names no level template"},
        {"an id past the list", false, 2, 2, "config/LevelTemplatesContainer.json: there is no level 2 in a list of 2"},
        {"a negative id", false, 2, -5, "config/LevelTemplatesContainer.json: there is no level -5 in a list of 2"},
    };
    // A copy taken before the loop, because each case replaces the stored config and the next must
    // start from the project's own list.
    const LevelTemplatesContainer project = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> failures;
        Infrastructure::LevelStartFailure::OnLevelStartFailed +=
            [&](const std::string& reason) { failures.push_back(reason); };
        LevelTemplatesContainer container = project;
        // Switches only the flag and keeps the project's debug level; the debug case expects that
        // to name no template.
        container.SetDebug(c.debug, container.Debug());
        std::vector<engine::Ref<Infrastructure::Level>> levels = container.Levels();
        levels.resize(c.levels);
        container.SetEntries(std::move(levels));
        engine::ConfigAssets::Set(container);
        // Called without a count, so it leaves the list set just above in place.
        Make();
        // Since -1 stands for the call without an id, the negative id case uses -5.
        if (c.id == -1)
            manager->LoadLevel();
        else
            manager->LoadLevel(c.id);
        context.Frame();
        // Comparing the whole list also proves that the failure is reported once, not again on the
        // frame that follows.
        EXPECT_EQ(failures, std::vector<std::string>{c.reason});
        EXPECT_EQ(manager->CurrentLevel(), nullptr);
        EXPECT_EQ(loads->Value(), 0);
        EXPECT_TRUE(context.LogContains("The level cannot start: " + c.reason));
        // The event is static and its handler refers to this pass's failures list. Left
        // subscribed, it would write to a destroyed vector in the next case.
        Infrastructure::LevelStartFailure::OnLevelStartFailed.Clear();
        Clear();
    }
}

} // namespace
