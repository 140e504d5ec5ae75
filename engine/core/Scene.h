#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: the roots that belong to it. Scenes are owned by the runtime.
class Scene
{
public:
    Scene(std::string name, int buildIndex, std::string path = {})
        : _name(std::move(name)), _buildIndex(buildIndex), _path(std::move(path))
    {
    }

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    const std::string& Path() const { return _path; }
    bool IsLoaded() const { return _loaded; }
    int Handle() const { return _handle; }
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Runtime;
    std::string _name;
    int _buildIndex;
    std::string _path;
    bool _loaded = true;
    int _handle = 0;
};

} // namespace engine
