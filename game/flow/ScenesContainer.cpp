/*
 * Each query rebuilds its result in a member vector and returns a reference to it, so a later call
 * changes the list an earlier caller still holds.
 */
#include "game/flow/ScenesContainer.h"

namespace Infrastructure {

const std::vector<SceneReference>& ScenesContainer::GetScenes()
{
    _sceneFields.clear();
    for (const SceneReference& scene : Entries())
        if (!scene.ScenePath().empty() && scene.BuildIndex() != SceneReference::NOT_IN_BUILD)
            _sceneFields.push_back(scene);
    return _sceneFields;
}

const std::vector<std::string>& ScenesContainer::GetActiveSceneNames()
{
    GetScenes();
    _sceneNames.clear();
    for (const SceneReference& scene : _sceneFields)
        _sceneNames.push_back(scene.ScenePath());
    return _sceneNames;
}

} // namespace Infrastructure
