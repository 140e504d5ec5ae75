/*
 * Moves the player through the level list and passes each level's result on.
 * SubscribeToCurrentLevel needs _currentLevel to be set; a win then stores the next index before
 * raising OnLevelCompleted, while a loss raises OnLevelNotPassed and leaves the index alone.
 * InitLevelList has to run before a random level is drawn.
 */
#include "game/flow/LevelManagerBase.h"

#include "engine/core/Scene.h"
#include "game/flow/Statistics.h"
#include "game/maker/MyAnalyticsManager.h"

namespace Infrastructure {

void LevelManagerBase::InitLevelList(int count)
{
    RandomLevelNumber.Init(count);
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::SetUniqueLevelsCount(count);
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::SetLevelsRandomizer(_levelRandomizerAfterAllLevelsCompleted);
}

std::string LevelManagerBase::SceneFile() const
{
    const engine::Scene* scene = GetGameObject().GetScene();
    return scene ? scene->Path() : std::string();
}

void LevelManagerBase::IncreaseLevelNumber()
{
    const int count = LevelCount();
    // This number keeps growing when the index wraps: winning the last of 5 levels as number 5
    // gives 6.
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    int next = 0;
    // With 5 levels, index 3 goes on to 4, but index 4 exceeds 3 and ends the list: the next is 0
    // or a random draw, and completion is stored. From then on the randomizer, if enabled, picks
    // each level; otherwise the list repeats in order.
    if (Statistics::AllLevelsCompleted() && _levelRandomizerAfterAllLevelsCompleted) {
        next = RandomLevelNumber.GetAvailable();
    } else if (_currentLevelIndex > count - 2) {
        next = _levelRandomizerAfterAllLevelsCompleted ? RandomLevelNumber.GetAvailable() : 0;
        Statistics::SetAllLevelsCompleted(true);
    } else {
        next = _currentLevelIndex + 1;
    }
    _currentLevelIndex = next;
    Statistics::SetCurrentLevelIndex(next);
}

void LevelManagerBase::NotifyOnLevelCompleted()
{
    if (!OnLevelCompleted.Empty())
        OnLevelCompleted.Invoke();
}

void LevelManagerBase::NotifyOnLevelNotPassed()
{
    if (!OnLevelNotPassed.Empty())
        OnLevelNotPassed.Invoke();
}

void LevelManagerBase::NotifyOnLevelLoaded()
{
    if (!OnLevelLoaded.Empty())
        OnLevelLoaded.Invoke();
}

void LevelManagerBase::SubscribeToCurrentLevel()
{
    Level& level = *_currentLevel;
    level.OnLevelCompleted += engine::Bind(this, &LevelManagerBase::CurrentLevel_OnLevelCompleted);
    level.OnLevelLosing += engine::Bind(this, &LevelManagerBase::CurrentLevel_OnLevelLosing);
}

void LevelManagerBase::UnsubscribeFromCurrentLevel()
{
    Level* level = _currentLevel.Get();
    if (!level)
        return;
    level->OnLevelCompleted -= engine::Bind(this, &LevelManagerBase::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing -= engine::Bind(this, &LevelManagerBase::CurrentLevel_OnLevelLosing);
}

void LevelManagerBase::CurrentLevel_OnLevelCompleted()
{
    // Unsubscribing first keeps a second result from the same level from advancing the index
    // again.
    UnsubscribeFromCurrentLevel();
    IncreaseLevelNumber();
    NotifyOnLevelCompleted();
}

void LevelManagerBase::CurrentLevel_OnLevelLosing()
{
    UnsubscribeFromCurrentLevel();
    NotifyOnLevelNotPassed();
}

} // namespace Infrastructure
