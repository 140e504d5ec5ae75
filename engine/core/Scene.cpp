/*
 * Finds a scene's roots by scanning the runtime's live objects, because a scene keeps no list of
 * its own.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    Runtime::Current().ForEachObject([&](GameObject& object) {
        if (object.GetScene() == this && !object.GetTransform().Parent())
            roots.push_back(&object);
    });
    return roots;
}

} // namespace engine
