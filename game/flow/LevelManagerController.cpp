/*
 * Makes the object carry exactly the kind of level manager that the scene asks for and routes
 * level loading to it. Awake copies _baseType into the static BaseType, and the later choices read
 * that static, so Awake must run before Initialize. _current and the typed ref of the chosen kind
 * point at the same component.
 */
#include "game/flow/LevelManagerController.h"

#include "engine/core/StaticState.h"

namespace Infrastructure {

LevelManagerBaseType LevelManagerController::BaseType = LevelManagerBaseType::Templates;

namespace {
// Registers a callback that puts BaseType back to Templates, since a static outlives the scene
// that set it.
const int RESET_BASE_TYPE =
    engine::StaticState::Register([] { LevelManagerController::BaseType = LevelManagerBaseType::Templates; });
} // namespace

void LevelManagerController::Awake()
{
    (void)RESET_BASE_TYPE;
    BaseType = _baseType;
    CheckManagers();
}

// Reuses a Keep component already on the object, with its scene data, and adds one only if there
// is none.
template <class Keep, class Remove> Keep& LevelManagerController::KeepOnly()
{
    Keep* kept = GetComponent<Keep>();
    if (!kept)
        kept = &GetGameObject().AddComponent<Keep>();
    if (Remove* removed = GetComponent<Remove>())
        engine::Object::DestroyImmediate(removed);
    return *kept;
}

void LevelManagerController::CheckManagers()
{
    if (BaseType == LevelManagerBaseType::Scenes) {
        SceneBasedLevelManager& manager = KeepOnly<SceneBasedLevelManager, TemplateLevelManager>();
        _current.Reset(&manager);
        _sceneBasedLevelManager.Reset(&manager);
        // Clearing the other kind's ref makes its query report nothing: LevelTemplateCount gives 0
        // here, and LevelScenePaths gives an empty list for templates.
        _templateLevelManager.Reset();
        return;
    }
    TemplateLevelManager& manager = KeepOnly<TemplateLevelManager, SceneBasedLevelManager>();
    _current.Reset(&manager);
    _templateLevelManager.Reset(&manager);
    _sceneBasedLevelManager.Reset();
}

void LevelManagerController::Initialize()
{
    if (BaseType == LevelManagerBaseType::Scenes) {
        if (!_sceneBasedLevelManager)
            _sceneBasedLevelManager.Reset(GetComponent<SceneBasedLevelManager>());
        return;
    }
    if (!_templateLevelManager)
        _templateLevelManager.Reset(GetComponent<TemplateLevelManager>());
}

int LevelManagerController::LevelTemplateCount() const
{
    return _templateLevelManager ? static_cast<int>(_templateLevelManager->Levels().size()) : 0;
}

std::vector<std::string> LevelManagerController::LevelScenePaths() const
{
    std::vector<std::string> paths;
    if (_sceneBasedLevelManager)
        for (const SceneReference& scene : _sceneBasedLevelManager->Scenes())
            paths.push_back(scene.ScenePath());
    return paths;
}

void LevelManagerController::LoadLevelAt(int id)
{
    // Goes to the list index directly and does nothing before a manager has been chosen.
    if (_current)
        _current->LoadLevel(id);
}

} // namespace Infrastructure
