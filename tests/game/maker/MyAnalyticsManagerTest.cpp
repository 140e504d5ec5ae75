/*
 * Checks the level reports that MyAnalyticsManager writes to the log, to the stored preferences
 * and to the two analytics interfaces. Each test starts levels by name and ends them with a win or
 * a failure, then compares the last log line, the counters or the texts kept by the recording SDK.
 * The counters build up over the calls, so the order of starts, restarts and results within a test
 * matters. LevelLengthTimer sits on the same object and supplies the duration that goes into the
 * win report.
 */
#include "support/FlowTestScene.h"

#include "RecordingSdk.h"
#include "engine/platform/Prefs.h"
#include "game/maker/LevelLengthTimer.h"
#include "game/maker/MyAnalyticsManager.h"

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
        object.AddComponent<LevelLengthTimer>();
        // The recorder goes in after both components are added, so its list holds nothing sent
        // before that point.
        sdk = maker_test::RecordingSdk::Install();
    }

    std::shared_ptr<maker_test::RecordingSdk> sdk;
};

TEST_F(MyAnalyticsManagerTest, AFreshInstallsFirstLevelStartNamesLevelOneAndStoresItsIndex)
{
    MakeManager();
    MyAnalyticsManager::SetUniqueLevelsCount(10);
    MyAnalyticsManager::SetLevelsRandomizer(false);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    // The level name is the caller's text, here 0, while currentLevel is the manager's own count,
    // which begins at 1.
    EXPECT_EQ(context.LogLines().back(), "info: Analytics - LevelStart: currentLevel: 1 levelName: 0 "
                                         "totalLevelsPlayed: 1 levelLoop: 1 levelDiff: easy levelRandom: False");
    EXPECT_TRUE(sdk->Has("progression start Level 1"));
    EXPECT_EQ(Prefs::GetString(MyAnalyticsManager::LEVEL_PREVIOUS_NUMBER_KEY), "0");
    EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::LEVEL_INCREMENTAL_NUMBER_KEY), 1);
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
    // Changes how the next failure is labelled: the same LevelFailed call that ended in "lose"
    // above now ends in "restart".
    MyAnalyticsManager::LevelRestart(false);
    MyAnalyticsManager::LevelFailed(0, 0);
    EXPECT_TRUE(context.LogLines().back().ends_with("Result: restart"));
    EXPECT_TRUE(sdk->Has(R"(event level_restart {"level_id":1})"));
    // Repeating the name "0" raises the total number of starts to 2 but leaves the incremental
    // level number at 1.
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    EXPECT_EQ(MyAnalyticsManager::LevelIncrementalNumber(), 1) << "a restart of the same level is not a new one";
    EXPECT_EQ(Prefs::GetInt(MyAnalyticsManager::TOTAL_LEVEL_START_COUNTER_KEY), 2);
    MyAnalyticsManager::LevelWin(0);
    EXPECT_EQ(context.LogLines().back(), "info: Analytics - LevelWin: currentLevel: 1 levelName: 0 totalLevelsPlayed: "
                                         "2 score: 0 time: 0 progress: 100 levelDiff: easy");
    // The complete and fail texts have no space before the number, unlike "Level 1" in the start
    // text, and Has compares whole strings.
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
        int distinctStart;
        int loop;
        bool random;
    };
    // With ten levels the loop is 1 plus the starts divided by ten, rounded down: 9 gives 1, 10
    // gives 2, 19 gives 2 and 20 gives 3. Random turns true one start later than the second loop,
    // at 11.
    const std::vector<Case> cases = {{1, 1, false}, {9, 1, false}, {10, 2, false},
                                     {11, 2, true}, {19, 2, true}, {20, 3, true}};
    size_t next = 0;
    for (int start = 1; start <= 20; ++start) {
        // The names run 1 to 9, then 0, then 1 again, so neighbouring starts always differ and
        // each one counts as a new level.
        MyAnalyticsManager::LevelStart(std::to_string(start % 10), "default", "easy");
        if (next < cases.size() && cases[next].distinctStart == start) {
            EXPECT_EQ(MyAnalyticsManager::LevelLoop(), cases[next].loop) << "start " << start;
            EXPECT_EQ(MyAnalyticsManager::LevelRandom(), cases[next].random) << "start " << start;
            ++next;
        }
    }
    // Proves that the loop reached all the listed cases, since a case that was skipped would
    // otherwise pass unnoticed.
    EXPECT_EQ(next, cases.size());
}

TEST_F(MyAnalyticsManagerTest, LevelCompletedIsSentFromTheSecondDistinctLevelOn)
{
    MakeManager();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    // The first level's win sends no level_completed event; the win on level 2 does.
    EXPECT_FALSE(sdk->Has(R"(event level_completed {"level_id":1})"));
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    EXPECT_TRUE(sdk->Has(R"(event level_completed {"level_id":2})"));
}

TEST_F(MyAnalyticsManagerTest, ALevelWon37Point9SecondsAfterLoadingLasted37)
{
    MakeManager();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    context.RunSeconds(37.9);
    MyAnalyticsManager::LevelWin(0);
    // The fraction is dropped, not rounded: 37.9 s is reported as 37 in the log line and in the
    // design event alike.
    EXPECT_TRUE(context.LogLines().back().find(" time: 37 ") != std::string::npos) << context.LogLines().back();
    EXPECT_TRUE(sdk->Has("design Levels:Duration:1 37"));
    context.RunSeconds(3.0);
    EXPECT_EQ(LevelLengthTimer::Value, 37.0f) << "the timer stops with the report";
}

TEST_F(MyAnalyticsManagerTest, AnEmptyLevelListDoesNotBreakTheLoopArithmetic)
{
    MakeManager();
    // A loop length of zero gives nothing to divide the starts by, and the loop number must still
    // come out as 1.
    MyAnalyticsManager::SetUniqueLevelsCount(0);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    EXPECT_EQ(MyAnalyticsManager::LevelLoop(), 1);
}

} // namespace
