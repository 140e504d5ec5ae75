#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace engine {

// Builds object hierarchies from JSON prefab and scene files.
//
// An object: {"name", "active", "transform": {"position", "rotation" (Euler degrees), "scale"}, "components":
// [{"type": "Name", field: value...}], "children": [...]}; or a prefab instance: {"prefab": "prefabs/X.json", "name",
// "active", "transform", "overrides": [{"path": "Child/Path", "active": bool, "component": "Type", "fields": {...}}],
// "components", "children"} where an override path is relative to the instance ("" is the instance itself).
// References {"ref": "Root/Child", "component": "Type"} start with a root object's name of the file being loaded.
// A bad file fails with AssetError (file, JSON path, reason) and leaves nothing behind.
class PrefabLoader
{
public:
    // The template of a prefab file: built once, cached, never active, never in a scene.
    static GameObject& LoadTemplate(const std::string& path);
    // A live copy of a prefab file under parent; Awake and OnEnable of the copy run before this returns.
    static GameObject& Instantiate(const std::string& path, Transform* parent = nullptr);
    // Builds the roots of a parsed scene file ({"name", "objects": [...]}) into scene.
    static std::vector<GameObject*> BuildScene(const Json& document, const std::string& file, Scene& scene);
    // The file a template was built from ("" for an object that is no template), for errors that name it.
    static std::string TemplateFile(const GameObject& root);
    // Parses a prefab file's text without building it; the cache makes repeated loads cheap.
    static const Json& Document(const std::string& path);
    // Forgets cached documents and templates (tests; a runtime change).
    static void ClearCache();
};

} // namespace engine
