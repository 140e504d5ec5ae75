#pragma once

#include "engine/core/Reflection.h"
#include "game/flow/SceneReference.h"

#include <string>
#include <vector>

namespace Infrastructure {

// The project's list of level scenes (assets/config/ScenesContainer.json). Every level index refers to the
// filtered list that GetScenes returns, not to the authored one.
class ScenesContainer
{
public:
    static constexpr const char* CONFIG_NAME = "ScenesContainer";

    static void Reflect(engine::Fields<ScenesContainer>& f)
    {
        f.Field("_isDebug", &ScenesContainer::_isDebug)
            .Field("_debugSceneLevel", &ScenesContainer::_debugSceneLevel)
            .Field("_allScenes", &ScenesContainer::_allScenes);
    }

    // The authored scenes that are in the build list (build index not -1), in authored order.
    const std::vector<SceneReference>& GetScenes();
    // The paths of GetScenes, in the same order.
    const std::vector<std::string>& GetActiveSceneNames();

    const std::vector<SceneReference>& Scenes() { return GetScenes(); }
    bool IsDebug() const { return _isDebug; }
    const std::string& DebugSceneLevel() const { return _debugSceneLevel; }
    // Names no scene at all: neither an authored list nor a debug scene.
    bool IsEmpty() const { return _allScenes.empty() && !_isDebug && _debugSceneLevel.empty(); }

    void SetDebug(bool isDebug, std::string debugSceneLevel)
    {
        _isDebug = isDebug;
        _debugSceneLevel = std::move(debugSceneLevel);
    }
    void SetAllScenes(std::vector<SceneReference> scenes) { _allScenes = std::move(scenes); }

private:
    bool _isDebug = false;
    std::string _debugSceneLevel;
    std::vector<SceneReference> _allScenes;
    std::vector<SceneReference> _sceneFields;
    std::vector<std::string> _sceneNames;
};

} // namespace Infrastructure
