#pragma once

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneLoadSystem;

enum class LoadSceneMode
{
    Single,
    Additive
};

// A scene load or unload in progress. Completion is raised on the main thread.
class AsyncOperation
{
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // The scene loaded (for loads), once done.
    Scene* GetScene() const { return _scene; }
    Event<AsyncOperation&> Completed;

private:
    friend class SceneManager;
    friend class SceneLoadSystem;
    float _progress = 0.0f;
    bool _done = false;
    Scene* _scene = nullptr;
};

// Scenes by build index from assets/build.json: {"scenes": ["scenes/Boot.json", "scenes/Game.json", ...]}.
class SceneManager
{
public:
    static int SceneCountInBuildSettings();
    static std::string ScenePathByBuildIndex(int buildIndex);

    // Single: at the end of this frame every scene but the persistent objects is replaced by the new one.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now (start-up, tools, tests). Throws AssetError for a bad scene file.
    static Scene& LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Parsed off the main thread, built at the start of the next frame; progress 0 then 1.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    // Destroys the scene's objects at the end of this frame and completes then.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene& GetActiveScene() { return Runtime::Current().ActiveScene(); }
    static std::vector<Scene*> LoadedScenes() { return Runtime::Current().LoadedScenes(); }

    // Raised after a scene is built and after one is unloaded.
    static StaticEvent<Scene&> SceneLoaded;
    static StaticEvent<Scene&> SceneUnloaded;
    // Raised when a deferred or asynchronous load fails, with the build index and the reason (which names the
    // file); the failure is logged too. LoadSceneNow throws instead.
    static StaticEvent<int, const std::string&> SceneLoadFailed;
    // Forgets the cached build list (tests that switch asset folders).
    static void ReloadBuildList();
};

} // namespace engine
