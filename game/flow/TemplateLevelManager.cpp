#include "game/flow/TemplateLevelManager.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "game/flow/LevelStartFailure.h"
#include "game/flow/Statistics.h"
#include "game/services/Constants.h"

namespace Infrastructure {

namespace {
const std::string TEMPLATES_CONFIG = std::string("config/") + LevelTemplatesContainer::CONFIG_NAME + ".json";
} // namespace

void TemplateLevelManager::Awake()
{
    // A manager made at run time finds the scene's holder itself.
    if (!_levelParent)
        _levelParent.Reset(engine::FindObjectOfType<TemplateLevelHolder>());
    // The scene's own list wins; the project's list only fills a manager whose scene names none.
    if (!_templatesContainer.IsEmpty()) {
        _templatesSource = SceneFile();
        return;
    }
    _templatesSource = TEMPLATES_CONFIG;
    try {
        _templatesContainer = engine::ConfigAssets::Get<LevelTemplatesContainer>();
    } catch (const std::exception& error) {
        LevelStartFailure::Report(_templatesSource, error);
    }
}

void TemplateLevelManager::Start()
{
    InitLevelList(LevelCount());
}

void TemplateLevelManager::MigrateStoredIndex() const
{
    const int version = Statistics::LevelListVersion();
    if (version == _templatesContainer.listVersion)
        return;
    // Once: a save from an earlier list moves to the level that replaced its own, then carries this list's version.
    // A save that names its list's version is moved from that one. One from before versions were kept holds the
    // index and the won levels' number, written together on every win; an index stored alone (the developer panel,
    // a tool) is this list's.
    using Keys = Constants::StoredKeyNames;
    const bool versioned = engine::Prefs::HasKey(Keys::LEVEL_LIST_VERSION);
    if (engine::Prefs::HasKey(Keys::CURRENT_LEVEL_NUMBER) && (versioned || engine::Prefs::HasKey(Keys::PLAYER_LEVEL)))
        Statistics::SetCurrentLevelIndex(
            _templatesContainer.MigratedIndex(version, Statistics::CurrentLevelIndex()));
    Statistics::SetLevelListVersion(_templatesContainer.listVersion);
}

void TemplateLevelManager::LoadLevel()
{
    UnloadLevel(false);
    MigrateStoredIndex();
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    if (_templatesContainer.IsDebug()) {
        BuildLevel(_templatesContainer.Debug(), "debugLevel");
        return;
    }
    const int count = LevelCount();
    if (count == 0) {
        Fail("no level templates are listed");
        return;
    }
    // A stored index outside the list (past its end, or negative) plays the last level; the store keeps its value.
    if (_currentLevelIndex >= count || _currentLevelIndex < 0)
        _currentLevelIndex = count - 1;
    BuildLevel(Levels()[static_cast<size_t>(_currentLevelIndex)], "level " + std::to_string(_currentLevelIndex));
}

void TemplateLevelManager::LoadLevel(int id)
{
    UnloadLevel(false);
    if (id < 0 || id >= LevelCount()) {
        Fail("there is no level " + std::to_string(id) + " in a list of " + std::to_string(LevelCount()));
        return;
    }
    BuildLevel(Levels()[static_cast<size_t>(id)], "level " + std::to_string(id));
}

void TemplateLevelManager::UnloadLevel(bool editor)
{
    Level* level = CurrentLevel();
    if (!level)
        return;
    // The losing handler goes too: a loss raised by the old level in its last frame must not reach the new one.
    UnsubscribeFromCurrentLevel();
    level->OnLevelLoaded -= engine::Bind(this, &TemplateLevelManager::LevelLoaded);
    if (editor) {
        engine::Object::DestroyImmediate(&level->GetGameObject());
        return;
    }
    // Gone from this frame on: the old level neither runs, reports progress, films nor is drawn beside its copy.
    level->GetGameObject().SetActive(false);
    engine::Object::Destroy(&level->GetGameObject());
}

void TemplateLevelManager::BuildLevel(const engine::Ref<Level>& levelTemplate, const std::string& entry)
{
    if (!levelTemplate) {
        Fail(entry + " names no level template");
        return;
    }
    // Without its player a level never starts, and the game would wait on it for ever.
    if (!levelTemplate->Player()) {
        const std::string file = engine::PrefabLoader::TemplateFile(levelTemplate->GetGameObject());
        LevelStartFailure::Report((file.empty() ? entry : file) + ": the Level names no _player");
        return;
    }
    try {
        engine::Transform& holder = _levelParent->GetTransform();
        Level& copy = engine::Instantiate(*levelTemplate, &holder);
        copy.GetTransform().SetPosition(holder.Position());
        _currentLevel.Reset(&copy);
        copy.OnLevelLoaded += engine::Bind(this, &TemplateLevelManager::LevelLoaded);
    } catch (const std::exception& error) {
        LevelStartFailure::Report(SceneFile(), error);
    }
}

void TemplateLevelManager::LevelLoaded()
{
    Level& level = *_currentLevel;
    level.OnLevelLoaded -= engine::Bind(this, &TemplateLevelManager::LevelLoaded);
    SubscribeToCurrentLevel();
    NotifyOnLevelLoaded();
}

void TemplateLevelManager::Fail(const std::string& reason) const
{
    LevelStartFailure::Report((_templatesSource.empty() ? TEMPLATES_CONFIG : _templatesSource) + ": " + reason);
}

} // namespace Infrastructure
