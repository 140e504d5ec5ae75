#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"
#include "game/flow/RandomNoRepeat.h"

namespace Infrastructure {

// Decides which level is played, builds it, keeps the player's place in the level list in the store and relays
// the built level's win and loss as its own events.
class LevelManagerBase : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<LevelManagerBase>& f)
    {
        f.Field("_levelRandomizerAfterAllLevelsCompleted", &LevelManagerBase::_levelRandomizerAfterAllLevelsCompleted);
    }

    // The built level was won; the stored index has already been advanced when this is raised.
    engine::Event<> OnLevelCompleted;
    engine::Event<> OnLevelNotPassed;
    // A level has been built and waits for the first tap.
    engine::Event<> OnLevelLoaded;

    // Builds the level at the stored index, removing the one on screen first.
    virtual void LoadLevel() = 0;
    // Builds the level at list index id; the stored index is not changed.
    virtual void LoadLevel(int id) = 0;
    virtual void UnloadLevel(bool editor) = 0;
    // Advances the stored level number and index after a win: in order, then wrapping or drawing at random.
    virtual void IncreaseLevelNumber();

    // The level on screen, or null.
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    int CurrentLevelIndexInMemory() const { return _currentLevelIndex; }
    bool LevelRandomizerAfterAllLevelsCompleted() const { return _levelRandomizerAfterAllLevelsCompleted; }
    void SetLevelRandomizerAfterAllLevelsCompleted(bool value) { _levelRandomizerAfterAllLevelsCompleted = value; }

    RandomNoRepeat RandomLevelNumber;

protected:
    // Number of levels in the list the stored index refers to.
    virtual int LevelCount() = 0;

    void NotifyOnLevelCompleted();
    void NotifyOnLevelNotPassed();
    void NotifyOnLevelLoaded();

    void SubscribeToCurrentLevel();
    void UnsubscribeFromCurrentLevel();
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing();
    // Sizes the random order and reports the level list to analytics (the managers' first frame).
    void InitLevelList(int count);
    // The asset path of the scene this manager lives in ("" for one made in code).
    std::string SceneFile() const;

    engine::Ref<Level> _currentLevel;
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    int _currentLevelIndex = 0;
};

} // namespace Infrastructure
