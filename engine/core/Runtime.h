#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class RoutineScheduler;

// A part of the engine that takes a step in the frame (physics, tweens, animation, UI, rendering).
class FrameSystem
{
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrameBegin() {}  // step 1, after input
    virtual void OnPhysicsStep() {} // step 2, after every FixedUpdate; contacts are delivered here too
    virtual void OnTweens() {}      // step 5
    virtual void OnAnimation() {}   // step 6
    virtual void OnRender() {}      // step 8
    virtual void OnFrameEnd() {}    // step 9, before deferred destroys
};

// Owns every object, scene, routine and engine system, and runs the frame:
// 1 input, 2 Start pass then fixed steps (FixedUpdate, physics, contacts), 3 Update, 4 routines,
// 5 tweens, 6 animation, 7 LateUpdate, 8 render, 9 end-of-frame routines and deferred destroys.
class Runtime
{
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process; exactly one exists at a time.
    static Runtime& Current();
    static bool Exists();

    // A component's Awake, OnEnable or Start threw: the object is half set up. The reason names the component,
    // the object and what was thrown (an asset error names its file and JSON path). Logged as an error too.
    static StaticEvent<const std::string&> OnStartupFailed;

    // One whole frame with the given real (unscaled) duration.
    void RunFrame(double unscaledDeltaTime);
    // One fixed step outside the frame: FixedUpdate of all, physics, contacts (tests use this).
    void RunFixedStep();

    // Scenes. The active scene receives new root objects.
    Scene& CreateScene(std::string name, int buildIndex, std::string path = {});
    Scene& ActiveScene() { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Scene& PersistentScene() { return *_persistentScene; }
    std::vector<Scene*> LoadedScenes() const;
    // Destroys every object of the scene at once and forgets it.
    void UnloadScene(Scene& scene);
    void MakePersistent(GameObject& object);
    void MoveToScene(GameObject& root, Scene& scene);
    void OnReparented(GameObject& object);

    // Lifecycle control used by GameObject, loaders and Instantiate.
    GameObject& NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    void OnComponentAdded(Component& component);
    // Objects built by loaders stay inactive (no callbacks) until FinishBuilding.
    void BeginBuilding(GameObject& root);
    void FinishBuilding(GameObject& root);
    // Prefab templates: never active, never in a scene, kept until the runtime ends.
    void MarkAsset(GameObject& root);

    // Live, non-asset objects in creation order.
    template <class F> void ForEachObject(F&& visit) const
    {
        for (size_t i = 0; i < _objects.size(); ++i)
            if (GameObject* object = _objects[i].get(); object && object->IsAlive() && object->GetScene())
                visit(*object);
    }
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    // The same into a kept list, so that a frame need not allocate.
    template <class T> void FindObjectsOfType(std::vector<T*>& found) const;

    RoutineScheduler& Routines() { return *_routines; }

    // A system of type T, made on first use and destroyed with the runtime.
    template <class T> T& System()
    {
        auto found = _systemIndex.find(typeid(T));
        if (found != _systemIndex.end())
            return static_cast<T&>(*found->second);
        auto system = std::make_unique<T>();
        T& result = *system;
        _systemIndex.emplace(typeid(T), system.get());
        _systems.push_back(std::move(system));
        return result;
    }
    template <class T> T* FindSystem() const
    {
        auto found = _systemIndex.find(typeid(T));
        return found == _systemIndex.end() ? nullptr : static_cast<T*>(found->second);
    }

    // Work to do at the end of this frame, after end-of-frame routines (scene loads use this).
    void AtEndOfFrame(std::function<void()> work) { _endOfFrameWork.push_back(std::move(work)); }

private:
    friend class GameObject;
    friend class Behaviour;

    // The enabled components whose type has one pass's callback, in the order of the objects' making and then of
    // adding. Leaving a pass empties a slot (keeping the search order); slots are compacted between passes.
    struct PassEntry
    {
        uint64_t objectSerial = 0;
        uint64_t componentSerial = 0;
        Component* component = nullptr;
        bool operator<(const PassEntry& other) const
        {
            return objectSerial != other.objectSerial ? objectSerial < other.objectSerial
                                                      : componentSerial < other.componentSerial;
        }
    };
    struct PassList
    {
        static constexpr size_t IDLE = static_cast<size_t>(-1);
        std::vector<PassEntry> entries;
        size_t cursor = IDLE; // the entry being called, while the pass runs
        bool holes = false;
    };
    static constexpr int PASS_COUNT = 3;

    void StartPass();
    void FixedStep();
    template <class F> void ForEachRunning(PassList& list, F&& call);
    // Calls visit(PassList&) for each pass the component's type takes part in.
    template <class F> void ForEachPassList(const Component& component, F&& visit);
    void TrackPasses(Component& component);
    void UntrackPasses(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void DestroyObjectImmediate(GameObject& object);
    void DestroyComponentImmediate(Component& component);
    void CollectGarbage();
    void DestroyAll();
    void SetSceneOfSubtree(GameObject& object, Scene* scene);
    template <class F> void Call(Component& component, const char* callback, F&& call);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    bool _hasDeadComponents = false;
    bool _hasDeadObjects = false;
    PassList _passLists[PASS_COUNT]; // FixedUpdate, Update, LateUpdate
    uint64_t _nextSerial = 0;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<FrameSystem>> _systems;
    std::unordered_map<std::type_index, FrameSystem*> _systemIndex;
    std::vector<std::function<void()>> _endOfFrameWork;
    double _fixedAccumulator = 0.0;
    int _nextSceneHandle = 0;
};

template <class T> T* Runtime::FindObjectOfType() const
{
    T* found = nullptr;
    ForEachObject([&](GameObject& object) {
        if (!found && object.ActiveInHierarchy())
            found = object.GetComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> Runtime::FindObjectsOfType() const
{
    std::vector<T*> found;
    FindObjectsOfType(found);
    return found;
}

template <class T> void Runtime::FindObjectsOfType(std::vector<T*>& found) const
{
    found.clear();
    ForEachObject([&](GameObject& object) {
        if (object.ActiveInHierarchy())
            object.ForEachComponent<T>([&](T& component) { found.push_back(&component); });
    });
}

// The first active component of type T in the loaded scenes.
template <class T> T* FindObjectOfType()
{
    return Runtime::Current().FindObjectOfType<T>();
}
template <class T> std::vector<T*> FindObjectsOfType()
{
    return Runtime::Current().FindObjectsOfType<T>();
}
template <class T> void FindObjectsOfType(std::vector<T*>& found)
{
    Runtime::Current().FindObjectsOfType(found);
}

} // namespace engine
