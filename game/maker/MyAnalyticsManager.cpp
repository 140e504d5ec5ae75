/*
 * Turns game reports into log lines, SDK events and publisher events, built on level and session
 * counters kept in process-wide state. The first component to wake loads the stored counters,
 * which has to happen before levels are reported. A level start advances and saves the counters,
 * then raises the start event; a win or failure raises the finish event and sends the result with
 * the measured duration. Advertisement reports pass through to the publisher schema or the log
 * without touching the counters.
 */
#include "game/maker/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Prefs.h"
#include "game/maker/LevelLengthTimer.h"
#include "game/maker/MakerSdks.h"
#include "game/maker/PublisherEvents.h"

#include <fmt/format.h>

#include <climits>

namespace Brackenfly::Scripts::MyAnalytics {

engine::StaticEvent<> MyAnalyticsManager::OnLevelStart;
engine::StaticEvent<> MyAnalyticsManager::OnLevelFinish;

namespace {

using Publishers::PublisherEvents;

// Process-wide counters; a new runtime starts from these values, as a new launch does.
struct AnalyticsState
{
    engine::Ref<MyAnalyticsManager> instance;
    int totalLevelStartCounter = 1;
    int totalUniqueLevelsCount = INT_MAX;
    int levelIncrementalNumber = 0;
    std::string levelCurrentName;
    std::string levelDifficulty;
    std::string levelType;
    bool levelRandomizer = true;
    std::string levelPreviousNumber;
    int levelLoop = 0;
    bool levelRandom = false;
    bool isRestart = false;
    int sessionCounter = 1;
};

// The state is created and its reset registered on first use, so every caller gets the same
// object.
AnalyticsState& State()
{
    static AnalyticsState state;
    static const int resetToken = engine::StaticState::Register([] { state = AnalyticsState{}; });
    (void)resetToken;
    return state;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

// Call after the finish event, once the level timer has stopped. Level 7 finished after 42 seconds
// gives "Levels:Duration:7" with the value 42.
void ReportDuration(int levelNumber)
{
    MakerSdks::GameAnalytics().DesignEvent(fmt::format("Levels:Duration:{}", levelNumber), LevelLengthTimer::Value);
}

} // namespace

void MyAnalyticsManager::Awake()
{
    AnalyticsState& state = State();
    // A second component must not load again: it would count the same launch twice and overwrite
    // counters already in use.
    if (state.instance)
        return;
    state.instance.Reset(this);
    state.levelIncrementalNumber = engine::Prefs::GetInt(LEVEL_INCREMENTAL_NUMBER_KEY);
    state.totalLevelStartCounter = engine::Prefs::GetInt(TOTAL_LEVEL_START_COUNTER_KEY);
    state.levelPreviousNumber = engine::Prefs::GetString(LEVEL_PREVIOUS_NUMBER_KEY);
    // The stored number is that of the previous launch, so a stored 0 makes this session 1, which
    // Start reports as the first.
    state.sessionCounter = engine::Prefs::GetInt(SESSION_COUNTER_KEY) + 1;
    engine::Prefs::SetInt(SESSION_COUNTER_KEY, state.sessionCounter);
}

// Relies on Awake having counted this launch. The first-session event goes out before the ordinary
// session start, and the flag keeps this component from reporting again.
void MyAnalyticsManager::Start()
{
    if (_isGameStarted)
        return;
    if (State().sessionCounter == 1)
        PublisherEvents::SessionFirst();
    PublisherEvents::SessionStart();
    _isGameStarted = true;
}

// Not saved, and read only by the next level start, so set it before reporting that level. Zero or
// less is treated there as no limit.
void MyAnalyticsManager::SetUniqueLevelsCount(int count)
{
    State().totalUniqueLevelsCount = count;
}

void MyAnalyticsManager::SetLevelsRandomizer(bool randomizer)
{
    State().levelRandomizer = randomizer;
}

void MyAnalyticsManager::LevelStart(const std::string& levelRealName, const std::string& levelType,
                                    const std::string& levelDiff)
{
    AnalyticsState& state = State();
    state.levelCurrentName = levelRealName;
    state.levelDifficulty = levelDiff;
    state.levelType = levelType;
    // Counts every start, replays included, and is saved at once so that a level abandoned midway
    // still counts.
    engine::Prefs::SetInt(TOTAL_LEVEL_START_COUNTER_KEY, ++state.totalLevelStartCounter);
    // The level number advances only when the name differs from the last one started, even across
    // launches. From 0, starting A, A, B gives 1, 1, 2, while the total start counter rises by 3.
    if (state.levelCurrentName != state.levelPreviousNumber) {
        state.levelPreviousNumber = state.levelCurrentName;
        engine::Prefs::SetString(LEVEL_PREVIOUS_NUMBER_KEY, state.levelPreviousNumber);
        engine::Prefs::SetInt(LEVEL_INCREMENTAL_NUMBER_KEY, ++state.levelIncrementalNumber);
    }
    // An empty level list reports no count; it must not divide by zero.
    const int uniqueLevels = state.totalUniqueLevelsCount > 0 ? state.totalUniqueLevelsCount : INT_MAX;
    // Integer division gives the pass through the level list, counted from 1. With 10 unique
    // levels, number 4 is loop 1 and not random; number 25 is 25 / 10 + 1 = loop 3, and random if
    // the randomizer is on. With no usable count the loop stays 1.
    state.levelLoop = state.levelIncrementalNumber / uniqueLevels + 1;
    state.levelRandom = state.levelRandomizer && state.levelIncrementalNumber > uniqueLevels;
    engine::Log::Info("Analytics - LevelStart: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelLoop: {} "
                      "levelDiff: {} levelRandom: {}",
                      state.levelIncrementalNumber, engine::Log::Printable(state.levelCurrentName),
                      state.totalLevelStartCounter, state.levelLoop, engine::Log::Printable(state.levelDifficulty),
                      BoolText(state.levelRandom));
    // Raised after the counters are updated, so listeners that read them see the level now
    // starting.
    OnLevelStart.Invoke();
    MakerSdks::GameAnalytics().ProgressionEvent(ProgressionStatus::Start,
                                                fmt::format("Level {}", state.levelIncrementalNumber), std::nullopt);
    // The restart mark lasts for one start. The computed random flag has already been logged; from
    // here on the level reads as not random.
    if (state.isRestart) {
        state.isRestart = false;
        state.levelRandom = false;
    }
}

void MyAnalyticsManager::LevelWin(int score)
{
    AnalyticsState& state = State();
    engine::Log::Info("Analytics - LevelWin: currentLevel: {} levelName: {} totalLevelsPlayed: {} score: {} time: {} "
                      "progress: 100 levelDiff: {}",
                      state.levelIncrementalNumber, engine::Log::Printable(state.levelCurrentName),
                      state.totalLevelStartCounter, score, LevelLengthTimer::Value,
                      engine::Log::Printable(state.levelDifficulty));
    // Stops the level timer before the duration is reported below.
    OnLevelFinish.Invoke();
    MakerSdks::GameAnalytics().ProgressionEvent(ProgressionStatus::Complete,
                                                fmt::format("Level{}", state.levelIncrementalNumber), score);
    ReportDuration(state.levelIncrementalNumber);
    // A win on level 1 sends the progression and duration events but nothing to the publisher.
    // Failures have no such threshold.
    if (state.levelIncrementalNumber >= 2)
        PublisherEvents::LevelCompleted(state.levelIncrementalNumber);
}

// The progress value goes to the log only; the score also goes with the progression event. The
// logged result reads "restart" when a restart was reported since the last level start, otherwise
// "lose".
void MyAnalyticsManager::LevelFailed(int progress, int score)
{
    AnalyticsState& state = State();
    engine::Log::Info("Analytics - LevelFailed: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelDiff: {} "
                      "levelLoop: {} levelRandom: {} score: {} time: {} progress: {}Result: {}",
                      state.levelIncrementalNumber, engine::Log::Printable(state.levelCurrentName),
                      state.totalLevelStartCounter, engine::Log::Printable(state.levelDifficulty), state.levelLoop,
                      BoolText(state.levelRandom), score, LevelLengthTimer::Value, progress,
                      state.isRestart ? "restart" : "lose");
    OnLevelFinish.Invoke();
    MakerSdks::GameAnalytics().ProgressionEvent(ProgressionStatus::Fail,
                                                fmt::format("Level{}", state.levelIncrementalNumber), score);
    ReportDuration(state.levelIncrementalNumber);
    PublisherEvents::LevelFailed(state.levelIncrementalNumber);
}

// The mark stays set until the next level start clears it, so a failure reported in between is
// logged as a restart. The argument is not used.
void MyAnalyticsManager::LevelRestart(bool)
{
    State().isRestart = true;
    PublisherEvents::LevelRestart(State().levelIncrementalNumber);
}

// Printable is applied to the logged text only; the event id carries the step name as given. The
// other design events built from text do the same.
void MyAnalyticsManager::FunnelEvent(const std::string& currentStepName)
{
    engine::Log::Info("Analytics - Funnel: {}", engine::Log::Printable(currentStepName));
    MakerSdks::GameAnalytics().DesignEvent("funnel:" + currentStepName, std::nullopt);
}

// The level is the caller's own number, unrelated to the level counters kept here.
void MyAnalyticsManager::LevelUp(int level)
{
    engine::Log::Info("Analytics - LevelUp: level: {}", level);
    MakerSdks::GameAnalytics().DesignEvent("LevelUp", static_cast<float>(level));
}

// The empty case is split off so that the event id does not end in a stray colon.
void MyAnalyticsManager::Log(const std::string& name, const std::string& param1)
{
    engine::Log::Info("Analytics - Log: name: {} param1: {}", engine::Log::Printable(name),
                      engine::Log::Printable(param1));
    MakerSdks::GameAnalytics().DesignEvent(param1.empty() ? name : name + ":" + param1, std::nullopt);
}

// Colons separate the parts of the id: "Sword" and "3" give "ItemUpgrade:Sword:3". A colon inside
// a name would add another part.
void MyAnalyticsManager::LogItemUpgrade(const std::string& itemName, const std::string& upgradeLevel)
{
    engine::Log::Info("Analytics - ItemUpgrade: item: {} level: {}", engine::Log::Printable(itemName),
                      engine::Log::Printable(upgradeLevel));
    MakerSdks::GameAnalytics().DesignEvent("ItemUpgrade:" + itemName + ":" + upgradeLevel, std::nullopt);
}

void MyAnalyticsManager::SkinUnlockEvent(const std::string& skinName, const std::string& unlockType)
{
    engine::Log::Info("Analytics - SkinUnlock: skin: {} type: {}", engine::Log::Printable(skinName),
                      engine::Log::Printable(unlockType));
    MakerSdks::GameAnalytics().DesignEvent("SkinUnlock:" + skinName + ":" + unlockType, std::nullopt);
}

// Writes a log line only, and ignores the result argument. Publisher events for advertisements
// come from the show and close reports below.
void MyAnalyticsManager::AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                                  const std::string&, bool connection)
{
    engine::Log::Info("Ads Event: {} {} {} {}", engine::Log::Printable(name), engine::Log::Printable(adType),
                      engine::Log::Printable(placement), BoolText(connection));
}

void MyAnalyticsManager::InterstitialShow(const std::string& placement)
{
    PublisherEvents::InterstitialStarted(placement);
}

void MyAnalyticsManager::InterstitialClosed(const std::string& placement)
{
    PublisherEvents::InterstitialComplete(placement);
}

void MyAnalyticsManager::RewardedShow(const std::string& placement)
{
    PublisherEvents::RewardedStarted(placement);
}

// Closing without a reward sends nothing, so the publisher sees a start with no matching
// completion.
void MyAnalyticsManager::RewardedClosed(const std::string& placement, bool gotReward)
{
    if (gotReward)
        PublisherEvents::RewardedComplete(placement);
}

void MyAnalyticsManager::BannerShow()
{
    PublisherEvents::BannerStarted();
}

void MyAnalyticsManager::BannerClosed()
{
    PublisherEvents::BannerCompleted();
}

// Zero until Awake has loaded the stored value; afterwards the number of the level last started.
int MyAnalyticsManager::LevelIncrementalNumber()
{
    return State().levelIncrementalNumber;
}

int MyAnalyticsManager::TotalLevelStartCounter()
{
    return State().totalLevelStartCounter;
}

// Zero until the first level start of this run, since the loop is computed there and not saved.
int MyAnalyticsManager::LevelLoop()
{
    return State().levelLoop;
}

// Describes the level last started, and is false after a restart whatever its number.
bool MyAnalyticsManager::LevelRandom()
{
    return State().levelRandom;
}

// Includes the current launch once Awake has run.
int MyAnalyticsManager::SessionCounter()
{
    return State().sessionCounter;
}

} // namespace Brackenfly::Scripts::MyAnalytics
