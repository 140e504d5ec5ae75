/*
 * Loads and unloads scenes by their index in the build list, either at once, at the end of the
 * frame or through an asynchronous operation. The load routes meet in BuildParsed, which creates
 * the scene, unloads the old ones in Single mode, has PrefabLoader fill it and then raises
 * SceneLoaded. Asynchronous loads parse the file through a future, and SceneLoadSystem builds the
 * result at the beginning of a later frame. Deferred and asynchronous failures are logged and
 * raised as an event, while LoadSceneNow throws them to its caller.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

namespace engine {

StaticEvent<Scene&> SceneManager::SceneLoaded;
StaticEvent<Scene&> SceneManager::SceneUnloaded;
StaticEvent<int, const std::string&> SceneManager::SceneLoadFailed;

namespace {

constexpr const char* BUILD_LIST = "build.json";

// An empty optional means not read yet, which differs from a list that was read and holds no
// scenes.
std::optional<std::vector<std::string>>& BuildList()
{
    static std::optional<std::vector<std::string>> list;
    static const int reset = StaticState::Register([] { list.reset(); });
    (void)reset;
    return list;
}

const std::vector<std::string>& Scenes()
{
    if (BuildList())
        return *BuildList();
    // Paths are gathered locally and stored only when the whole list is valid, so after an error
    // the next call reads the file again.
    std::vector<std::string> paths;
    const Json document = Assets::ReadJson(BUILD_LIST);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        throw AssetError(BUILD_LIST, "/scenes", "expected a list of scene paths");
    for (size_t i = 0; i < document["scenes"].size(); ++i) {
        const Json& path = document["scenes"][i];
        if (!path.is_string())
            throw AssetError(BUILD_LIST, "/scenes/" + std::to_string(i), "expected a scene path string");
        paths.push_back(path.get<std::string>());
    }
    BuildList() = std::move(paths);
    return *BuildList();
}

// Does not fail on a malformed document, since BuildScene reports that later. Without a "name"
// string, "scenes/Boot.json" gives "Boot".
std::string SceneName(const Json& document, const std::string& path)
{
    if (document.is_object() && document.contains("name") && document["name"].is_string())
        return document["name"].get<std::string>();
    return std::filesystem::path(path).stem().string();
}

void ReportLoadFailure(int buildIndex, const std::exception& error)
{
    Log::Error("Scene {} failed to load: {}", buildIndex, error.what());
    SceneManager::SceneLoadFailed.Invoke(buildIndex, std::string(error.what()));
}

void TraceScene(const char* event, const Scene& scene)
{
    Trace::Write("scene", {{"event", event}, {"name", scene.Name()}, {"index", scene.BuildIndex()}});
}

// The scene is still read and passed to listeners after UnloadScene, so this relies on the Scene
// object outliving that call.
void UnloadNow(Scene& scene)
{
    Runtime::Current().UnloadScene(scene);
    // The runtime's own empty start-up scene is not part of the game's story.
    if (!scene.Path().empty())
        TraceScene("unloaded", scene);
    SceneManager::SceneUnloaded.Invoke(scene);
}

// Builds a parsed scene into a new scene; on failure the new scene is forgotten and the error rethrown.
Scene& BuildParsed(const Json& document, int buildIndex, const std::string& path, LoadSceneMode mode)
{
    Runtime& runtime = Runtime::Current();
    // Taken before CreateScene, so the new scene is not among those to unload.
    const std::vector<Scene*> previous = runtime.LoadedScenes();
    Scene& scene = runtime.CreateScene(SceneName(document, path), buildIndex, path);
    // The new scene becomes active before the old ones go. They are unloaded before the build
    // starts, so a build that fails in Single mode does not bring them back.
    if (mode == LoadSceneMode::Single) {
        runtime.SetActiveScene(scene);
        for (Scene* old : previous)
            UnloadNow(*old);
    }
    try {
        PrefabLoader::BuildScene(document, path, scene);
    } catch (...) {
        // Calls the runtime directly and not UnloadNow, so no SceneUnloaded is raised for a scene
        // that was never announced as loaded.
        runtime.UnloadScene(scene);
        throw;
    }
    TraceScene("loaded", scene);
    SceneManager::SceneLoaded.Invoke(scene);
    return scene;
}

} // namespace

#ifdef __EMSCRIPTEN__
// The browser build has no worker threads: the file is parsed on the main thread when the load is finished, in the
// same frame as elsewhere, so the results are the same.
constexpr std::launch PARSE_LAUNCH = std::launch::deferred;
#else
constexpr std::launch PARSE_LAUNCH = std::launch::async;
#endif

// Finishes asynchronous loads at the start of the frame after they began, so runs stay repeatable.
class SceneLoadSystem : public FrameSystem
{
public:
    struct PendingLoad
    {
        std::shared_ptr<AsyncOperation> operation;
        int buildIndex;
        std::string path;
        LoadSceneMode mode;
        int64_t startFrame;
        std::future<Json> document;
    };

    void Add(PendingLoad load) { _pending.push_back(std::move(load)); }

    void OnFrameBegin() override
    {
        if (_pending.empty())
            return;
        // Due loads are moved out first because finishing one runs listeners, and a listener that
        // starts another load would add to _pending during the loop.
        std::vector<PendingLoad> due;
        for (auto it = _pending.begin(); it != _pending.end();) {
            // A load started in frame 10 is left alone while the count is 10 and finished when it
            // reads 11.
            if (it->startFrame < Time::FrameCount()) {
                due.push_back(std::move(*it));
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
        for (PendingLoad& load : due)
            Finish(load);
    }

    // The state is set before the event, so listeners already see IsDone as true.
    static void Complete(AsyncOperation& operation)
    {
        operation._progress = 1.0f;
        operation._done = true;
        operation.Completed.Invoke(operation);
    }

private:
    void Finish(PendingLoad& load)
    {
        try {
            load.operation->_progress = 0.5f;
            // Waits if parsing has not ended, and rethrows here what the parsing threw. After a
            // failure the operation still completes, with a null scene, so listeners must check
            // GetScene.
            const Json document = load.document.get();
            load.operation->_scene = &BuildParsed(document, load.buildIndex, load.path, load.mode);
        } catch (const std::exception& error) {
            ReportLoadFailure(load.buildIndex, error);
        }
        Complete(*load.operation);
    }

    std::vector<PendingLoad> _pending;
};

int SceneManager::SceneCountInBuildSettings()
{
    return static_cast<int>(Scenes().size());
}

std::string SceneManager::ScenePathByBuildIndex(int buildIndex)
{
    const auto& scenes = Scenes();
    // With three scenes, 0 to 2 are valid. The path is returned as a copy and so survives
    // ReloadBuildList.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
        throw AssetError(BUILD_LIST, "/scenes", "no scene with build index " + std::to_string(buildIndex));
    return scenes[static_cast<size_t>(buildIndex)];
}

void SceneManager::ReloadBuildList()
{
    BuildList().reset();
}

Scene& SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode)
{
    const std::string path = ScenePathByBuildIndex(buildIndex);
    // The file is read before any scene is touched, so one that is missing or cannot be parsed
    // leaves the loaded scenes as they are.
    const Json document = Assets::ReadJson(path);
    return BuildParsed(document, buildIndex, path, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode)
{
    // The index is looked up inside the callback, so a bad one ends in SceneLoadFailed and not in
    // an exception for the caller.
    Runtime::Current().AtEndOfFrame([buildIndex, mode] {
        try {
            LoadSceneNow(buildIndex, mode);
        } catch (const std::exception& error) {
            ReportLoadFailure(buildIndex, error);
        }
    });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    auto operation = std::make_shared<AsyncOperation>();
    // Unlike in LoadScene, a bad index throws to the caller here, before an operation is returned.
    std::string path = ScenePathByBuildIndex(buildIndex);
    std::filesystem::path file = Assets::Resolve(path);
    // The task captures copies of both paths, so it shares no data with this function, which moves
    // its own path into the pending load below.
    auto document = std::async(PARSE_LAUNCH, [file, path] {
        std::string text;
        {
            std::ifstream stream(file, std::ios::binary);
            if (!stream)
                throw AssetError(path, "", "the file cannot be read");
            text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
        return Assets::ParseJson(text, path);
    });
    Runtime::Current().System<SceneLoadSystem>().Add(SceneLoadSystem::PendingLoad{
        operation, buildIndex, std::move(path), mode, Time::FrameCount(), std::move(document)});
    return operation;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex)
{
    for (Scene* scene : Runtime::Current().LoadedScenes())
        if (scene->IsLoaded() && scene->BuildIndex() == buildIndex)
            return scene;
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex)
{
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) {
        Log::Warning("Scene {} is not loaded and cannot be unloaded", buildIndex);
        // Already done when returned, and Completed is not raised, so callers should test IsDone
        // before waiting for the event.
        auto operation = std::make_shared<AsyncOperation>();
        operation->_done = true;
        operation->_progress = 1.0f;
        return operation;
    }
    return UnloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene)
{
    auto operation = std::make_shared<AsyncOperation>();
    // The handle is kept instead of the reference because the scene may be gone by the end of the
    // frame. Then nothing matches and the operation still completes.
    const int handle = scene.Handle();
    Runtime::Current().AtEndOfFrame([operation, handle] {
        for (Scene* loaded : Runtime::Current().LoadedScenes())
            if (loaded->Handle() == handle && loaded->IsLoaded())
                UnloadNow(*loaded);
        SceneLoadSystem::Complete(*operation);
    });
    return operation;
}

} // namespace engine
