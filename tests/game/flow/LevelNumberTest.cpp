/*
 * Plays long runs of wins without building a level, and checks which index comes next, which
 * number the player sees and what is stored. ListManager exposes the base class's handling of a
 * win: Begin sets up the list, Load takes the index from the store, and Win lets the base class
 * move the store on, so the next Load shows the outcome. Prefs carries the state between these
 * steps, so a test clears or seeds it before calling Begin.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/Statistics.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Infrastructure::Statistics;

namespace {

// A manager over a list of `count` levels that builds nothing: it reads the stored index as both managers do
// and is told of wins directly, so the advancing rules can be driven through many levels.
class ListManager : public Infrastructure::LevelManagerBase
{
public:
    int count = 0;

    void Begin(int levels, bool randomizer)
    {
        // Set before InitLevelList, because LevelCount() answers from this field.
        count = levels;
        _levelRandomizerAfterAllLevelsCompleted = randomizer;
        InitLevelList(count);
    }
    // The index built by LoadLevel.
    int Load()
    {
        LoadLevel();
        return _currentLevelIndex;
    }
    // Calls the handler directly, in place of a level reporting its completion.
    void Win() { CurrentLevel_OnLevelCompleted(); }

    // Reads the index and changes nothing in the store, so all advancing seen by the tests comes
    // from Win().
    void LoadLevel() override { _currentLevelIndex = Statistics::CurrentLevelIndex(); }
    void LoadLevel(int) override {}
    void UnloadLevel(bool) override {}

protected:
    int LevelCount() override { return count; }
};

struct Stored
{
    int level;
    int index;
    int allCompleted;
};

Stored ReadStore()
{
    // The default of -100 marks a key that was never written, which tells it apart from a stored
    // 0.
    return {engine::Prefs::GetInt("Level", -100), engine::Prefs::GetInt("CurrentLevelNumber", -100),
            engine::Prefs::GetInt("AllLevelsCompleted", -100)};
}

class LevelNumberTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;
    // Declared after the context because members are initialised in that order, and the object
    // needs a scene to be created in.
    ListManager& manager = engine::GameObject::Create("Manager").AddComponent<ListManager>();

    // Plays `wins` levels in a row; returns the index of each level built, and the displayed number of each.
    std::pair<std::vector<int>, std::vector<int>> Play(int wins)
    {
        std::vector<int> built;
        std::vector<int> shown;
        for (int i = 0; i < wins; ++i) {
            built.push_back(manager.Load());
            // The number is read before Win(), which raises it. On an empty store the first pass
            // records index 0 and number 1.
            shown.push_back(Statistics::PlayerLevel());
            manager.Win();
        }
        return {built, shown};
    }
};

TEST_F(LevelNumberTest, InOrderTheListWrapsToTheFirstLevelAndTheNumberKeepsCounting)
{
    struct Case
    {
        const char* name;
        int count;
        int wins;
        std::vector<int> built;
        int allCompletedAfter;
    };
    // In the first row, 12 wins over 10 levels build 0 to 9 and then 0 and 1. Nine wins leave the
    // last level unplayed, so the completed flag is still unwritten and reads as -100.
    const std::vector<Case> cases = {
        {"ten levels", 10, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, 1},
        {"ten levels, before the last win", 10, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, -100},
        {"one level", 1, 3, {0, 0, 0}, 1},
        {"two levels", 2, 5, {0, 1, 0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same manager serves all rows, so the store is emptied before Begin to start again
        // from index 0.
        engine::Prefs::DeleteAll();
        manager.Begin(c.count, false);
        auto [built, shown] = Play(c.wins);
        EXPECT_EQ(built, c.built);
        // The displayed number starts at 1 and does not wrap: the eleventh level built has index 0
        // but shows 11.
        for (int i = 0; i < c.wins; ++i)
            EXPECT_EQ(shown[static_cast<size_t>(i)], i + 1);
        const Stored after = ReadStore();
        EXPECT_EQ(after.level, c.wins + 1);
        EXPECT_EQ(after.allCompleted, c.allCompletedAfter);
    }
}

TEST_F(LevelNumberTest, OnceAllAreCompletedTheRandomizerDrawsEveryNextLevel)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Prefs::DeleteAll();
        engine::Random::InitState(seed);
        manager.Begin(10, true);
        // Ten levels in order, three random cycles of ten, and one more draw to cover the step out
        // of the last cycle. That makes 41 levels, hence the last number shown.
        auto [built, shown] = Play(10 + 30 + 1);
        EXPECT_EQ(std::vector<int>(built.begin(), built.begin() + 10),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(ReadStore().allCompleted, 1);
        EXPECT_EQ(shown.back(), 41);
        // Every cycle of draws after the wrap holds each level once, and no level comes twice in a row
        // (the very first draw has no predecessor, so it may repeat level 9).
        for (size_t cycle = 0; cycle < 3; ++cycle) {
            // The ten ordered levels are skipped, so the cycles start at positions 10, 20 and 30.
            const auto begin = built.begin() + 10 + static_cast<std::ptrdiff_t>(cycle * 10);
            EXPECT_EQ(std::set<int>(begin, begin + 10).size(), 10u);
        }
        // Starting at 11 compares the second draw with the first. The range also covers the joins
        // between cycles, at 20, 30 and 40.
        for (size_t i = 11; i < built.size(); ++i)
            EXPECT_NE(built[i], built[i - 1]) << "draw " << i;
    }
}

TEST_F(LevelNumberTest, RandomizerFirstDrawMayRepeatTheLevelJustWon)
{
    bool repeated = false;
    for (uint32_t seed = 1; seed <= 100 && !repeated; ++seed) {
        engine::Prefs::DeleteAll();
        engine::Random::InitState(seed);
        manager.Begin(3, true);
        auto [built, shown] = Play(4);
        // Three levels are built in order as 0, 1, 2, so built[3] is the first draw and a 2 there
        // repeats the level just won. One such seed is enough to end the search.
        repeated = built[3] == 2;
    }
    EXPECT_TRUE(repeated);
}

TEST_F(LevelNumberTest, WithoutTheRandomizerTheCompletedFlagChangesNothing)
{
    // The index and the number are seeded independently: index 3 of five levels is shown as 14,
    // and after index 4 the list wraps to 0 while the number goes on to 16.
    engine::Prefs::SetInt("AllLevelsCompleted", 1);
    engine::Prefs::SetInt("CurrentLevelNumber", 3);
    engine::Prefs::SetInt("Level", 14);
    manager.Begin(5, false);
    auto [built, shown] = Play(3);
    EXPECT_EQ(built, (std::vector<int>{3, 4, 0}));
    EXPECT_EQ(shown, (std::vector<int>{14, 15, 16}));
}

TEST_F(LevelNumberTest, AStoredCompletedFlagMakesTheRandomizerDrawAtOnce)
{
    engine::Random::InitState(7);
    engine::Prefs::SetInt("AllLevelsCompleted", 1);
    engine::Prefs::SetInt("CurrentLevelNumber", 0);
    manager.Begin(4, true);
    auto [built, shown] = Play(9);
    // The stored index is still played first, since a draw happens on a win and not on loading.
    EXPECT_EQ(built[0], 0);
    const std::set<int> firstCycle(built.begin() + 1, built.begin() + 5);
    EXPECT_EQ(firstCycle.size(), 4u) << "a full random cycle, not the next index in order";
}

TEST_F(LevelNumberTest, OnlyTheFlagValueOneCountsAsCompleted)
{
    engine::Prefs::SetInt("AllLevelsCompleted", 2);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    engine::Prefs::SetInt("AllLevelsCompleted", 1);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    Statistics::SetAllLevelsCompleted(false);
    // Clearing the flag writes a 0 rather than deleting the key, or the default of -1 would come
    // back.
    EXPECT_EQ(engine::Prefs::GetInt("AllLevelsCompleted", -1), 0);
}

TEST_F(LevelNumberTest, EveryWinSavesTheStore)
{
    manager.Begin(3, false);
    manager.Load();
    // Remembers how many saves came from Begin and Load, so that only those made by Win are
    // examined.
    const size_t before = context.TraceOf("prefs").size();
    manager.Win();
    const auto saves = context.TraceOf("prefs");
    ASSERT_GT(saves.size(), before);
    std::set<std::string> written;
    for (size_t i = before; i < saves.size(); ++i)
        for (const auto& key : saves[i]["keys"])
            written.insert(key["key"].get<std::string>());
    // The first win of three does not complete the list, so the completed flag must not be among
    // the keys written.
    EXPECT_EQ(written, (std::set<std::string>{"Level", "CurrentLevelNumber"}));
}

} // namespace

TEST(StoredLevelTest, ANumberBelowOneIsReadAsOne)
{
    testing_support::SceneTestContext context;
    // The lowest int is spelled as a subtraction because 2147483648 does not fit in an int before
    // the minus sign is applied.
    for (const int stored : {0, -1, -2147483647 - 1}) {
        engine::Prefs::SetInt("Level", stored);
        EXPECT_EQ(Statistics::PlayerLevel(), 1) << stored;
    }
    engine::Prefs::SetInt("Level", 7);
    EXPECT_EQ(Statistics::PlayerLevel(), 7);
}
