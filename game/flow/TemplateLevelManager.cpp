#include "game/flow/TemplateLevelManager.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "game/flow/Statistics.h"

#include <stdexcept>

namespace Infrastructure {

void TemplateLevelManager::Awake()
{
    // The scene's own list wins; the project's list only fills a manager whose scene names none. A manager made
    // at run time also finds the scene's holder itself.
    if (_templatesContainer.IsEmpty())
        _templatesContainer = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    if (!_levelParent)
        _levelParent.Reset(engine::FindObjectOfType<TemplateLevelHolder>());
}

void TemplateLevelManager::Start()
{
    InitLevelList(LevelCount());
}

void TemplateLevelManager::LoadLevel()
{
    UnloadLevel(false);
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    if (_templatesContainer.IsDebug()) {
        if (!_templatesContainer.DebugLevel())
            throw std::runtime_error("LevelTemplatesContainer: isDebug is set but debugLevel is not");
        BuildLevel(*_templatesContainer.DebugLevel());
        return;
    }
    const int count = LevelCount();
    if (count == 0)
        throw std::runtime_error("LevelTemplatesContainer lists no levels");
    // A stored index outside the list (past its end, or negative) plays the last level; the store keeps its value.
    if (_currentLevelIndex >= count || _currentLevelIndex < 0)
        _currentLevelIndex = count - 1;
    BuildLevel(*Levels().at(static_cast<size_t>(_currentLevelIndex)));
}

void TemplateLevelManager::LoadLevel(int id)
{
    UnloadLevel(false);
    BuildLevel(*Levels().at(static_cast<size_t>(id)));
}

void TemplateLevelManager::UnloadLevel(bool editor)
{
    Level* level = CurrentLevel();
    if (!level)
        return;
    // The losing handler goes too: a loss raised by the old level in its last frame must not reach the new one.
    UnsubscribeFromCurrentLevel();
    level->OnLevelLoaded -= engine::Bind(this, &TemplateLevelManager::LevelLoaded);
    if (editor)
        engine::Object::DestroyImmediate(&level->GetGameObject());
    else
        engine::Object::Destroy(&level->GetGameObject());
}

void TemplateLevelManager::BuildLevel(const Level& levelTemplate)
{
    engine::Transform& holder = _levelParent->GetTransform();
    Level& copy = engine::Instantiate(levelTemplate, &holder);
    copy.GetTransform().SetPosition(holder.Position());
    _currentLevel.Reset(&copy);
    copy.OnLevelLoaded += engine::Bind(this, &TemplateLevelManager::LevelLoaded);
}

void TemplateLevelManager::LevelLoaded()
{
    Level& level = *_currentLevel;
    level.OnLevelLoaded -= engine::Bind(this, &TemplateLevelManager::LevelLoaded);
    SubscribeToCurrentLevel();
    NotifyOnLevelLoaded();
}

} // namespace Infrastructure
