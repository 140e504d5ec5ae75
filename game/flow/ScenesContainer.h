#pragma once

#include "game/flow/LevelList.h"
#include "game/flow/SceneReference.h"

#include <string>
#include <vector>

namespace Infrastructure {

// The project's list of level scenes (assets/config/ScenesContainer.json). Every level index refers to the
// filtered list that GetScenes returns, not to the authored one.
class ScenesContainer : public LevelList<SceneReference, std::string>
{
public:
    static constexpr const char* CONFIG_NAME = "ScenesContainer";

    static void Reflect(engine::Fields<ScenesContainer>& f)
    {
        ReflectList(f, "_isDebug", "_debugSceneLevel", "_allScenes");
    }

    // The authored scenes that are in the build list (build index not -1), in authored order.
    const std::vector<SceneReference>& GetScenes();
    // The paths of GetScenes, in the same order.
    const std::vector<std::string>& GetActiveSceneNames();

    const std::vector<SceneReference>& Scenes() { return GetScenes(); }
    const std::string& DebugSceneLevel() const { return Debug(); }
    void SetAllScenes(std::vector<SceneReference> scenes) { SetEntries(std::move(scenes)); }

private:
    std::vector<SceneReference> _sceneFields;
    std::vector<std::string> _sceneNames;
};

} // namespace Infrastructure
