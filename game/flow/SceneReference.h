#pragma once

#include "engine/core/Reflection.h"

#include <string>

namespace Infrastructure {

// A scene named by its asset path, with its index in assets/build.json (-1: the scene is not in the build list).
class SceneReference
{
public:
    static constexpr int NOT_IN_BUILD = -1;

    static void Reflect(engine::Fields<SceneReference>& f)
    {
        f.Field("_scenePath", &SceneReference::_scenePath)
            .Field("_sceneName", &SceneReference::_sceneName)
            .Field("_buildIndex", &SceneReference::_buildIndex);
    }

    SceneReference() = default;
    SceneReference(std::string scenePath, std::string sceneName, int buildIndex)
        : _scenePath(std::move(scenePath)), _sceneName(std::move(sceneName)), _buildIndex(buildIndex)
    {
    }

    const std::string& ScenePath() const { return _scenePath; }
    const std::string& SceneName() const { return _sceneName; }
    int BuildIndex() const { return _buildIndex; }
    operator const std::string&() const { return _scenePath; }

private:
    std::string _scenePath;
    std::string _sceneName;
    int _buildIndex = 0;
};

} // namespace Infrastructure
