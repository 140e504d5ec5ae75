/*
 * Checks the analytics manager's session and level reports in three places: the stored counters,
 * the log line and the calls reaching a recording SDK. Two counters matter most: the total rises
 * with each level start, while the incremental number rises only when the level name differs from
 * the one started before. Reports use the incremental number as the level id, and the loop and
 * random flags follow it too. Most tests make the manager, send starts and results in playing
 * order, then compare the last log line or the recorded calls.
 */
#include "support/FlowTestScene.h"

#include "RecordingSdk.h"
#include "engine/platform/Prefs.h"
#include "game/maker/LevelLengthTimer.h"
#include "game/maker/MyAnalyticsManager.h"

#include <fmt/format.h>

using Brackenfly::Scripts::MyAnalytics::LevelLengthTimer;
using Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager;
using engine::Prefs;

namespace {

class MyAnalyticsManagerTest : public flow_test::FlowTest
{
protected:
    void MakeManager()
    {
        engine::GameObject& object = engine::GameObject::Create("Analytics");
        object.AddComponent<MyAnalyticsManager>();
        // The timer sits beside the manager because the win and fail reports take their level time
        // from it.
        object.AddComponent<LevelLengthTimer>();
        // Installed after the components are added, so the session events checked in LaunchOver
        // have to be sent later than that.
        sdk = maker_test::RecordingSdk::Install();
    }

    std::shared_ptr<maker_test::RecordingSdk> sdk;

    // What an earlier launch left in the store, as the starting point for LaunchOver.
    struct StoredCounters
    {
        // Zero means a first launch: nothing is stored at all.
        int sessions;
        // Counts every level start, repeats included.
        int starts;
        // Counts only the starts that changed level.
        int incremental;
        // Name of the level started last, which the next start is compared with.
        const char* previous;
    };

    // A launch over `stored` (nothing stored when sessions is 0): the counters carry on from the store.
    void LaunchOver(const StoredCounters& stored)
    {
        // Must come before the manager is made, because the manager reads the session counter as
        // it is created.
        if (stored.sessions > 0) {
            Prefs::SetInt(MyAnalyticsManager::SESSION_COUNTER_KEY, stored.sessions);
            Prefs::SetInt(MyAnalyticsManager::TOTAL_LEVEL_START_COUNTER_KEY, stored.starts);
            Prefs::SetInt(MyAnalyticsManager::LEVEL_INCREMENTAL_NUMBER_KEY, stored.incremental);
            Prefs::SetString(MyAnalyticsManager::LEVEL_PREVIOUS_NUMBER_KEY, stored.previous);
        }
        MakeManager();
        // No frame has run yet, so the new session is already counted and stored at creation.
        EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::SESSION_COUNTER_KEY), stored.sessions + 1);
        // The session events are looked for only after two frames, not straight after creation.
        context.Frame();
        context.Frame();
        // Compares two truth values, so the event must be there on a first launch and must be
        // missing on a later one.
        EXPECT_EQ(sdk->Has("event session_first {}"), stored.sessions == 0) << "only on the first launch";
        EXPECT_TRUE(sdk->Has("event session_start {}"));

        // The stored previous name started again is no new level; another name is.
        MyAnalyticsManager::LevelStart(stored.previous, "default", "easy");
        EXPECT_EQ(MyAnalyticsManager::LevelIncrementalNumber(), stored.incremental);
        MyAnalyticsManager::LevelStart("9", "default", "easy");
        EXPECT_EQ(MyAnalyticsManager::LevelIncrementalNumber(), stored.incremental + 1);
        // Both starts count here, though only the second raised the incremental number.
        EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::TOTAL_LEVEL_START_COUNTER_KEY), stored.starts + 2);
        EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::LEVEL_INCREMENTAL_NUMBER_KEY), stored.incremental + 1);
        // The level is reported by its incremental number, not by the name "9" it was started
        // with.
        EXPECT_TRUE(sdk->Has(fmt::format("progression start Level {}", stored.incremental + 1)));
    }
};

TEST_F(MyAnalyticsManagerTest, AFreshInstallsFirstLevelStartNamesLevelOneAndStoresItsIndex)
{
    MakeManager();
    MyAnalyticsManager::SetUniqueLevelsCount(10);
    MyAnalyticsManager::SetLevelsRandomizer(false);
    // The name is "0" but the report says level 1, because the number comes from the counter and
    // not from the name.
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    EXPECT_EQ(context.LogLines().back(), "info: Analytics - LevelStart: currentLevel: 1 levelName: 0 "
                                         "totalLevelsPlayed: 1 levelLoop: 1 levelDiff: easy levelRandom: False");
    EXPECT_TRUE(sdk->Has("progression start Level 1"));
    EXPECT_EQ(Prefs::GetString(MyAnalyticsManager::LEVEL_PREVIOUS_NUMBER_KEY), "0");
    EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::LEVEL_INCREMENTAL_NUMBER_KEY), 1);
    // Stored right at the start, so the counters can carry on after the game closes without a
    // result.
    EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::TOTAL_LEVEL_START_COUNTER_KEY), 1);
}

TEST_F(MyAnalyticsManagerTest, WinFailAndRestartLinesCarryTheCountersAndTheRestartResult)
{
    MakeManager();
    MyAnalyticsManager::SetUniqueLevelsCount(10);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelFailed(0, 0);
    EXPECT_EQ(context.LogLines().back(),
              "info: Analytics - LevelFailed: currentLevel: 1 levelName: 0 totalLevelsPlayed: 1 levelDiff: easy "
              "levelLoop: 1 levelRandom: False score: 0 time: 0 progress: 0Result: lose");
    // Marks the failure that follows as a restart, so the next LevelFailed ends in "restart"
    // instead of "lose".
    MyAnalyticsManager::LevelRestart(false);
    MyAnalyticsManager::LevelFailed(0, 0);
    EXPECT_TRUE(context.LogLines().back().ends_with("Result: restart"));
    EXPECT_TRUE(sdk->Has(R"(event level_restart {"level_id":1})"));
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    EXPECT_EQ(MyAnalyticsManager::LevelIncrementalNumber(), 1) << "a restart of the same level is not a new one";
    // The repeated start raises the total to 2 while the incremental number stays at 1.
    EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::TOTAL_LEVEL_START_COUNTER_KEY), 2);
    MyAnalyticsManager::LevelWin(0);
    EXPECT_EQ(context.LogLines().back(), "info: Analytics - LevelWin: currentLevel: 1 levelName: 0 totalLevelsPlayed: "
                                         "2 score: 0 time: 0 progress: 100 levelDiff: easy");
    // The result calls write the level without a space, while the start call has one; these
    // comparisons need the exact text.
    EXPECT_TRUE(sdk->Has("progression complete Level1"));
    EXPECT_TRUE(sdk->Has("progression fail Level1"));
}

TEST_F(MyAnalyticsManagerTest, LoopAndRandomFollowTheDistinctStartsOverTenLevels)
{
    MakeManager();
    MyAnalyticsManager::SetUniqueLevelsCount(10);
    MyAnalyticsManager::SetLevelsRandomizer(true);
    struct Case
    {
        // Number of the start after which the values are checked, counted from 1.
        int distinctStart;
        int loop;
        bool random;
    };
    // With 10 unique levels the loop is 1 plus the starts divided by 10, rounded down: 9 gives 1,
    // 10 gives 2, 20 gives 3. Random turns on one start later than the second loop, at 11. The
    // rows must stay in rising order, as the loop below only moves forward through them.
    const std::vector<Case> cases = {{1, 1, false}, {9, 1, false}, {10, 2, false},
                                     {11, 2, true}, {19, 2, true}, {20, 3, true}};
    size_t next = 0;
    for (int start = 1; start <= 20; ++start) {
        // The names repeat after ten, but neighbours differ, so each start counts as a new level:
        // start 10 is named "0" and start 11 is "1" again.
        MyAnalyticsManager::LevelStart(std::to_string(start % 10), "default", "easy");
        if (next < cases.size() && cases[next].distinctStart == start) {
            EXPECT_EQ(MyAnalyticsManager::LevelLoop(), cases[next].loop) << "start " << start;
            EXPECT_EQ(MyAnalyticsManager::LevelRandom(), cases[next].random) << "start " << start;
            ++next;
        }
    }
    // Fails if a row was never reached, which would otherwise pass unnoticed.
    EXPECT_EQ(next, cases.size());
}

TEST_F(MyAnalyticsManagerTest, LevelCompletedIsSentFromTheSecondDistinctLevelOn)
{
    MakeManager();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    // Matches on the beginning of the call, so an event with another id would be caught as well.
    EXPECT_FALSE(sdk->HasStarting("event level_completed")) << "no level_completed of any id for the first";
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    // The id is 2 for the level named "1", again the incremental number.
    EXPECT_TRUE(sdk->Has(R"(event level_completed {"level_id":2})"));
}

TEST_F(MyAnalyticsManagerTest, WinsAndFailuresCarryTheirScoresAndStartsNone)
{
    MakeManager();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelWin(12);
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    // Progress comes first and score second: 40 is the progress and 7 the score, as the two checks
    // on the log line confirm.
    MyAnalyticsManager::LevelFailed(40, 7);
    // One entry per progression call. A start carries no score at all, which is not the same as a
    // score of 0.
    EXPECT_EQ(sdk->scores, (std::vector<std::optional<int>>{std::nullopt, 12, std::nullopt, 7}));
    EXPECT_TRUE(context.LogLines().back().find(" score: 7 ") != std::string::npos) << context.LogLines().back();
    EXPECT_TRUE(context.LogLines().back().find(" progress: 40") != std::string::npos) << context.LogLines().back();
}

TEST_F(MyAnalyticsManagerTest, AFirstLaunchSendsSessionFirst)
{
    // Starts from nothing stored, so the session counter becomes 1.
    LaunchOver({0, 0, 0, ""});
}

TEST_F(MyAnalyticsManagerTest, ALaterLaunchCarriesTheStoredCountersOn)
{
    // The session counter goes from 4 to 5. Starting "2" again keeps the incremental number at 3
    // and starting "9" makes it 4, while the total goes from 7 to 9.
    LaunchOver({4, 7, 3, "2"});
}

TEST_F(MyAnalyticsManagerTest, ALevelWon37Point9SecondsAfterLoadingLasted37)
{
    MakeManager();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    context.RunSeconds(37.9);
    MyAnalyticsManager::LevelWin(0);
    // The space after 37 matters: without it a time of 37.9 would match too.
    EXPECT_TRUE(context.LogLines().back().find(" time: 37 ") != std::string::npos) << context.LogLines().back();
    EXPECT_TRUE(sdk->Has("design Levels:Duration:1 37"));
    context.RunSeconds(3.0);
    // The three extra seconds must not count, and the timer itself holds the whole number 37
    // rather than 37.9.
    EXPECT_EQ(LevelLengthTimer::Value, 37.0f) << "the timer stops with the report";
}

TEST_F(MyAnalyticsManagerTest, TheReportsNothingCallsYetEachLogALineAndSendADesignEvent)
{
    MakeManager();
    // Each row pairs one call with its full log line and the complete list of SDK calls. With an
    // empty second part, Log still prints "param1: " but sends "Shop" without a trailing colon.
    const struct
    {
        std::function<void()> call;
        const char* line;
        std::vector<std::string> sent;
    } cases[] = {
        {[] { MyAnalyticsManager::LevelUp(7); }, "info: Analytics - LevelUp: level: 7", {"design LevelUp 7"}},
        {[] { MyAnalyticsManager::Log("Shop", "Opened"); },
         "info: Analytics - Log: name: Shop param1: Opened",
         {"design Shop:Opened"}},
        {[] { MyAnalyticsManager::Log("Shop", ""); }, "info: Analytics - Log: name: Shop param1: ", {"design Shop"}},
        {[] { MyAnalyticsManager::LogItemUpgrade("Gloves", "3"); },
         "info: Analytics - ItemUpgrade: item: Gloves level: 3",
         {"design ItemUpgrade:Gloves:3"}},
        {[] { MyAnalyticsManager::SkinUnlockEvent("Ninja", "rewarded"); },
         "info: Analytics - SkinUnlock: skin: Ninja type: rewarded",
         {"design SkinUnlock:Ninja:rewarded"}},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the comparison sees only what this one call sent.
        sdk->calls.clear();
        c.call();
        EXPECT_EQ(context.LogLines().back(), c.line);
        EXPECT_EQ(sdk->calls, c.sent) << c.line;
    }
}

TEST_F(MyAnalyticsManagerTest, AnEmptyLevelListDoesNotBreakTheLoopArithmetic)
{
    MakeManager();
    // Zero unique levels would make a plain division by the count fail; the loop has to stay at 1
    // instead.
    MyAnalyticsManager::SetUniqueLevelsCount(0);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    EXPECT_EQ(MyAnalyticsManager::LevelLoop(), 1);
}

} // namespace
