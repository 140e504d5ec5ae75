#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

#include <string>

namespace Brackenfly::Scripts::MyAnalytics {

// The game's one door to analytics: keeps the level counters (persisted), logs every report and forwards it to
// the game analytics SDK and the publisher schema. The component sits in the boot scene; its data is
// process-wide, so game code calls the static operations.
class MyAnalyticsManager : public engine::Behaviour
{
public:
    static constexpr const char* SESSION_COUNTER_KEY = "Analytics_SessionCounter";
    static constexpr const char* TOTAL_LEVEL_START_COUNTER_KEY = "Analytics_TotalLevelStartCounter";
    static constexpr const char* LEVEL_INCREMENTAL_NUMBER_KEY = "Analytics_LevelIncrementalNumber";
    static constexpr const char* LEVEL_PREVIOUS_NUMBER_KEY = "Analytics_LevelPreviousNumber";

    static void Reflect(engine::Fields<MyAnalyticsManager>&) {}

    // Raised by every level start report (the level timer restarts).
    static engine::StaticEvent<> OnLevelStart;
    // Raised by every win or failure report (the level timer stops).
    static engine::StaticEvent<> OnLevelFinish;

    // The first instance loads the counters and counts this launch.
    void Awake() override;
    // Reports the session start once.
    void Start() override;

    static void SetUniqueLevelsCount(int count);
    static void SetLevelsRandomizer(bool randomizer);
    static void LevelStart(const std::string& levelRealName, const std::string& levelType,
                           const std::string& levelDiff);
    static void LevelWin(int score);
    static void LevelFailed(int progress, int score);
    static void LevelRestart(bool gameScreen);
    static void FunnelEvent(const std::string& currentStepName);
    static void AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                         const std::string& result, bool connection);
    static void InterstitialShow(const std::string& placement);
    static void InterstitialClosed(const std::string& placement);
    static void RewardedShow(const std::string& placement);
    static void RewardedClosed(const std::string& placement, bool gotReward);
    static void BannerShow();
    static void BannerClosed();
    // Reports nothing in the game sends yet; each logs its line and sends one design event.
    // Design event "LevelUp" with the level as its value.
    static void LevelUp(int level);
    // Design event "<name>:<param1>", or "<name>" when param1 is empty.
    static void Log(const std::string& name, const std::string& param1);
    // Design event "ItemUpgrade:<itemName>:<upgradeLevel>".
    static void LogItemUpgrade(const std::string& itemName, const std::string& upgradeLevel);
    // Design event "SkinUnlock:<skinName>:<unlockType>".
    static void SkinUnlockEvent(const std::string& skinName, const std::string& unlockType);

    // Read access for the tools and tests.
    static int LevelIncrementalNumber();
    static int TotalLevelStartCounter();
    static int LevelLoop();
    static bool LevelRandom();
    static int SessionCounter();

private:
    bool _isGameStarted = false;
};

} // namespace Brackenfly::Scripts::MyAnalytics
