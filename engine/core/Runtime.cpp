/*
 * Runs a game frame by frame and owns the objects, scenes and routines that take part in it.
 * RunFrame advances the clock, starts waiting components, runs the fixed, update and late passes
 * with systems and routines between them, then carries out queued destruction. Components join
 * sorted pass lists when enabled and leave them when disabled, so a pass need not walk every
 * object. Destruction marks and unlinks first, and CollectGarbage releases the memory later, so
 * raw pointers used in the middle of a frame stay valid. Component callbacks go through Call,
 * which logs a standard exception and lets the frame go on.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <fmt/format.h>
#include <cassert>

namespace engine {

namespace {
Runtime* current = nullptr;
// Fixed steps are due when the accumulated game time reaches a step, allowing for rounding.
constexpr double STEP_EPSILON = 1e-9;
} // namespace

Runtime::Runtime()
{
    assert(!current && "only one Runtime may exist at a time");
    current = this;
    Time::Reset();
    StaticState::ResetAll();
    _routines = std::make_unique<RoutineScheduler>();
    // LoadedScenes leaves this scene out, and UnloadScene does not pick it as the new active one.
    // The active scene is set right away because NewGameObject puts parentless objects there.
    _persistentScene = &CreateScene("DontDestroyOnLoad", -1);
    _activeScene = &CreateScene("Untitled", -1);
}

Runtime::~Runtime()
{
    // Teardown runs component callbacks and stops their routines, so the scheduler and the current
    // pointer must outlive this call.
    DestroyAll();
    _routines.reset();
    // Popping from the back fixes the order, last system first; clearing the vector would leave it
    // unspecified.
    while (!_systems.empty())
        _systems.pop_back();
    _systemIndex.clear();
    current = nullptr;
}

Runtime& Runtime::Current()
{
    assert(current && "no Runtime exists");
    return *current;
}

bool Runtime::Exists()
{
    return current != nullptr;
}

// Only exceptions derived from std::exception are caught; others pass on to the caller. The type
// may be missing from the registry, in which case the message says "Component".
template <class F> void Runtime::Call(Component& component, const char* callback, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        const TypeInfo* type = ComponentRegistry::Instance().Of(component);
        const std::string reason = fmt::format("{}.{} on {}: {}", type ? type->name : std::string("Component"),
                                               callback, component.GetGameObject().Name(), error.what());
        Log::Error("{}", reason);
        // Failures in the three startup callbacks also raise OnStartupFailed; one in Update, for
        // example, is only logged.
        const std::string_view name = callback;
        if (name == "Awake" || name == "OnEnable" || name == "Start")
            OnStartupFailed.Invoke(reason);
    }
}

StaticEvent<const std::string&> Runtime::OnStartupFailed;

// ---- scenes ----

Scene& Runtime::CreateScene(std::string name, int buildIndex, std::string path)
{
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex, std::move(path));
    scene->_handle = ++_nextSceneHandle;
    Scene& result = *scene;
    _scenes.push_back(std::move(scene));
    return result;
}

std::vector<Scene*> Runtime::LoadedScenes() const
{
    std::vector<Scene*> result;
    for (const auto& scene : _scenes)
        if (scene.get() != _persistentScene && scene->_loaded)
            result.push_back(scene.get());
    return result;
}

void Runtime::UnloadScene(Scene& scene)
{
    for (GameObject* root : scene.GetRootGameObjects())
        DestroyImmediate(*root);
    scene._loaded = false;
    // New parentless objects need an active scene, so a replacement is chosen at once: the first
    // other scene that is not the persistent one, or else a new one.
    if (_activeScene == &scene) {
        _activeScene = nullptr;
        for (const auto& other : _scenes)
            if (other.get() != &scene && other.get() != _persistentScene) {
                _activeScene = other.get();
                break;
            }
    }
    // Scenes are freed at the end of the frame with the objects that pointed at them.
    if (!_activeScene)
        _activeScene = &CreateScene("Untitled", -1);
}

// Each object stores its own scene pointer, so a move has to rewrite the whole subtree.
void Runtime::SetSceneOfSubtree(GameObject& object, Scene* scene)
{
    object._scene = scene;
    for (Transform* child : object.GetTransform().Children())
        SetSceneOfSubtree(child->GetGameObject(), scene);
}

void Runtime::MakePersistent(GameObject& object)
{
    // A tree shares one scene, so asking for a child moves everything from its root down. Assets
    // have no scene and are left alone.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.GetScene())
        SetSceneOfSubtree(root, _persistentScene);
}

void Runtime::MoveToScene(GameObject& root, Scene& scene)
{
    // A child is ignored, because moving it alone would give it a different scene from its parent.
    if (!root.GetTransform().Parent() && root.GetScene())
        SetSceneOfSubtree(root, &scene);
}

void Runtime::OnReparented(GameObject& object)
{
    // Under a parent, the subtree takes the parent's scene. Without one it keeps its scene, and
    // only a non-asset that has none, such as a child detached from an asset, enters the active
    // scene.
    Transform* parent = object.GetTransform().Parent();
    if (parent)
        SetSceneOfSubtree(object, parent->GetGameObject().GetScene());
    else if (!object.GetScene() && !object._asset)
        SetSceneOfSubtree(object, _activeScene);
}

// ---- objects and lifecycle ----

GameObject& Runtime::NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform)
{
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    transform->_gameObject = object.get();
    // The raw pointer must be taken before the next line moves ownership into the component list
    // and empties the argument.
    object->_transform = transform.get();
    object->_components.push_back(std::move(transform));
    object->_scene = parent ? parent->GetGameObject().GetScene() : _activeScene;
    if (parent) {
        object->_transform->_parent = parent;
        parent->_children.push_back(object->_transform);
        Transform::RaiseHierarchyGeneration();
    }
    object->_serial = ++_nextSerial;
    object->_transform->_serial = ++_nextSerial;
    GameObject& result = *object;
    _objects.push_back(std::move(object));
    result.RefreshActiveState();
    return result;
}

void Runtime::OnComponentAdded(Component& component)
{
    // The serial comes first, since activation may put the component into pass lists sorted by it.
    component._serial = ++_nextSerial;
    if (component.GetGameObject().ActiveInHierarchy())
        ActivateComponent(component);
}

// Awake runs once, when the object is first active, even if the component is disabled. OnEnable
// runs on each change to enabled and active.
void Runtime::ActivateComponent(Component& component)
{
    GameObject& object = component.GetGameObject();
    if (!component.IsAlive() || component._destroying || !object.ActiveInHierarchy())
        return;
    if (!component._awake) {
        // Set before the call, so that an activation from inside Awake does not run it again. The
        // component is also queued for Start here, and StartPass keeps it waiting until it is
        // enabled.
        component._awake = true;
        _pendingStart.emplace_back(&component);
        Call(component, "Awake", [&] { component.Awake(); });
        // Awake may have destroyed the component or switched its object off.
        if (!component.IsAlive() || !object.ActiveInHierarchy())
            return;
    }
    if (component.IsEnabled() && !component._enableCalled) {
        // The flag and the pass entries come before the callback, so an OnEnable that disables its
        // own component is undone properly by DeactivateComponent.
        component._enableCalled = true;
        TrackPasses(component);
        Call(component, "OnEnable", [&] { component.OnEnable(); });
    }
}

void Runtime::DeactivateComponent(Component& component)
{
    // OnDisable runs only to match an earlier OnEnable. Clearing the flag before the callback
    // makes a nested call return here.
    if (!component._enableCalled)
        return;
    component._enableCalled = false;
    UntrackPasses(component);
    Call(component, "OnDisable", [&] { component.OnDisable(); });
}

template <class F> void Runtime::ForEachPassList(const Component& component, F&& visit)
{
    // Bit n selects list n: 0 is FixedUpdate, 1 Update, 2 LateUpdate. A mask of 5 (binary 101)
    // visits lists 0 and 2.
    for (int pass = 0; pass < PASS_COUNT; ++pass)
        if (component._framePasses & (1 << pass))
            visit(_passLists[pass]);
}

void Runtime::TrackPasses(Component& component)
{
    const PassEntry entry{component._gameObject->_serial, component._serial, &component};
    ForEachPassList(component, [&](PassList& list) {
        // An entry that sorts after the last one is appended without a search, and cannot shift a
        // running cursor.
        if (list.entries.empty() || list.entries.back() < entry) {
            list.entries.push_back(entry);
            return;
        }
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), entry);
        if (at != list.entries.end() && !(entry < *at)) {
            at->component = &component; // an emptied slot of this same component
            return;
        }
        // Taken before the insert, which invalidates the iterator. With the cursor at 3, an insert
        // at 2 moves the cursor to 4, still on the same entry; an insert at 5 leaves it, and the
        // new entry is reached later in the pass.
        const auto index = static_cast<size_t>(at - list.entries.begin());
        list.entries.insert(at, entry);
        // A pass that is running keeps its place: the entry it is calling moved up by one.
        if (list.cursor != PassList::IDLE && index <= list.cursor)
            ++list.cursor;
    });
}

void Runtime::UntrackPasses(Component& component)
{
    const PassEntry entry{component._gameObject->_serial, component._serial, &component};
    ForEachPassList(component, [&](PassList& list) {
        auto at = std::lower_bound(list.entries.begin(), list.entries.end(), entry);
        if (at != list.entries.end() && at->component == &component) {
            // The slot is emptied, not erased, because erasing would shift entries under a running
            // pass. ForEachRunning removes the holes after its walk.
            at->component = nullptr;
            list.holes = true;
        }
    });
}

void Runtime::BeginBuilding(GameObject& root)
{
    root._building = true;
    root.RefreshActiveState();
}

void Runtime::FinishBuilding(GameObject& root)
{
    root._building = false;
    root.RefreshActiveState();
}

void Runtime::MarkAsset(GameObject& root)
{
    root._asset = true;
    if (root.GetTransform().Parent())
        root.GetTransform().SetParent(nullptr, false);
    // The null scene keeps MakePersistent and MoveToScene from taking the asset into a scene.
    SetSceneOfSubtree(root, nullptr);
    root.RefreshActiveState();
}

void Runtime::Destroy(Object& object)
{
    // Only queues a reference; RunFrame destroys it near the end of the frame. Queuing an object
    // twice does no harm, as the second attempt finds it already dead.
    _pendingDestroy.emplace_back(&object);
}

void Runtime::DestroyImmediate(Object& object)
{
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectImmediate(*gameObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(&object);
    if (!component)
        return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A transform cannot be destroyed; destroy its game object instead.");
        return;
    }
    DestroyComponentImmediate(*component);
}

namespace {
// Children come before their parent. For A with children B and C, and D under B, the order is D,
// B, C, A.
void CollectPostOrder(GameObject& object, std::vector<GameObject*>& out)
{
    for (Transform* child : object.GetTransform().Children())
        if (child->IsAlive())
            CollectPostOrder(child->GetGameObject(), out);
    out.push_back(&object);
}
} // namespace

void Runtime::DestroyObjectImmediate(GameObject& root)
{
    // The transform's flag stands for the whole object, so a callback that destroys the same
    // object again returns here.
    if (!root.IsAlive() || root.GetTransform()._destroying)
        return;
    std::vector<GameObject*> subtree;
    CollectPostOrder(root, subtree);
    // The whole subtree is flagged before any callback runs, because ActivateComponent refuses
    // flagged components and so nothing is enabled again midway.
    for (GameObject* object : subtree)
        for (auto& component : object->_components)
            component->_destroying = true;
    // Every component in the subtree is disabled before the first OnDestroy runs.
    for (GameObject* object : subtree)
        for (auto& component : object->_components) {
            _routines->StopAllOwnedBy(*component);
            DeactivateComponent(*component);
        }
    for (GameObject* object : subtree)
        for (auto& component : object->_components)
            if (component->_awake && component->IsAlive())
                Call(*component, "OnDestroy", [&] { component->OnDestroy(); });
    for (GameObject* object : subtree) {
        for (auto& component : object->_components)
            component->MarkDestroyed();
        object->_activeInHierarchy = false;
        object->MarkDestroyed();
    }
    _hasDeadObjects = true;
    // Only the root is unlinked; links inside the subtree die with it.
    if (Transform* parent = root.GetTransform().Parent())
        std::erase(parent->_children, &root.GetTransform());
    root.GetTransform()._parent = nullptr;
}

void Runtime::DestroyComponentImmediate(Component& component)
{
    if (!component.IsAlive() || component._destroying)
        return;
    component._destroying = true;
    _routines->StopAllOwnedBy(component);
    DeactivateComponent(component);
    if (component._awake)
        Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    component.MarkDestroyed();
    _hasDeadComponents = true;
}

void Runtime::CollectGarbage()
{
    // Most frames free nothing, and know it without a walk.
    auto firstDead = _objects.end();
    if (_hasDeadObjects)
        firstDead = std::find_if(_objects.begin(), _objects.end(),
                                 [](const std::unique_ptr<GameObject>& object) { return !object->IsAlive(); });
    _hasDeadObjects = false;
    if (firstDead != _objects.end()) {
        // The living keep their order; the dead are freed once the list no longer holds them.
        std::vector<std::unique_ptr<GameObject>> freed;
        // For A, x, B, y with x and y dead, x goes to the freed list, B moves into its slot, y is
        // freed too, and the two empty slots at the end are erased.
        auto kept = firstDead;
        for (auto it = firstDead; it != _objects.end(); ++it) {
            if ((*it)->IsAlive())
                *kept++ = std::move(*it);
            else
                freed.push_back(std::move(*it));
        }
        _objects.erase(kept, _objects.end());
        freed.clear();
    }
    if (_hasDeadComponents) {
        for (auto& object : _objects)
            std::erase_if(object->_components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
        _hasDeadComponents = false;
    }
    // Scenes go after the objects that pointed at them. The active and persistent scenes are kept
    // even when not loaded.
    std::erase_if(_scenes, [this](const std::unique_ptr<Scene>& scene) {
        return !scene->_loaded && scene.get() != _activeScene && scene.get() != _persistentScene;
    });
}

void Runtime::DestroyAll()
{
    _pendingDestroy.clear();
    // Roots are collected first because callbacks may change the object list. They are then
    // destroyed newest first, skipping those a callback already destroyed.
    std::vector<GameObject*> roots;
    for (auto& object : _objects)
        if (object->IsAlive() && !object->GetTransform().Parent())
            roots.push_back(object.get());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->IsAlive())
            DestroyObjectImmediate(**it);
    _routines->StopAll();
    CollectGarbage();
    // Releases whatever is still alive, such as an object created by a callback during teardown.
    _objects.clear();
}

// ---- the frame ----

// A component enabled during the pass is called in it when it comes later in the order, as a walk over every
// object would; one that is not started yet waits for its Start.
template <class F> void Runtime::ForEachRunning(PassList& list, F&& call)
{
    assert(list.cursor == PassList::IDLE && "a pass does not run inside itself");
    // Walks by index and reads the size each time, because a callback may insert entries and
    // reallocate the list.
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* component = list.entries[list.cursor].component;
        if (component && component->_started && component->_enableCalled && component->IsAlive() &&
            component->_gameObject->ActiveInHierarchy())
            call(*component);
    }
    // The cursor goes idle only after the walk, and only then may holes be erased, since no
    // position depends on them any more.
    list.cursor = PassList::IDLE;
    if (list.holes) {
        std::erase_if(list.entries, [](const PassEntry& entry) { return !entry.component; });
        list.holes = false;
    }
}

namespace {
// Lists that keep their capacity from frame to frame, so that a component waiting on an inactive object costs no
// allocation each frame. One pass at a time uses them; a nested pass (a Start that runs another runtime's frame)
// falls back to lists of its own.
struct StartLists
{
    std::vector<Ref<Component>> batch;
    std::vector<Ref<Component>> waiting;
    bool inUse = false;
};
StartLists& KeptStartLists()
{
    static StartLists lists;
    return lists;
}
} // namespace

void Runtime::StartPass()
{
    if (_pendingStart.empty())
        return;
    StartLists own;
    StartLists& kept = KeptStartLists();
    StartLists& lists = kept.inUse ? own : kept;
    lists.inUse = true;
    // Components woken by a Start land in the now empty pending list and wait for the next
    // StartPass, so the batch does not grow while it is walked.
    lists.batch.swap(_pendingStart);
    _pendingStart.clear();
    lists.waiting.clear();
    for (Ref<Component>& reference : lists.batch) {
        Component* component = reference.Get();
        if (!component || component->_started)
            continue;
        if (!component->_enableCalled || !component->GetGameObject().ActiveInHierarchy()) {
            lists.waiting.push_back(std::move(reference));
            continue;
        }
        component->_started = true;
        Call(*component, "Start", [&] { component->Start(); });
    }
    lists.batch.clear();
    // Older waiting components stay ahead of those queued during this pass: waiting B and newly
    // queued C give B, C.
    lists.waiting.insert(lists.waiting.end(), std::make_move_iterator(_pendingStart.begin()),
                         std::make_move_iterator(_pendingStart.end()));
    _pendingStart.swap(lists.waiting);
    lists.waiting.clear();
    lists.inUse = false;
}

void Runtime::FixedStep()
{
    Time::_inFixedStep = true;
    // Fixed time advances first, so FixedUpdate and the systems' physics step both see the time of
    // the step being run.
    Time::_fixedTime += Time::_fixedDeltaTime;
    ForEachRunning(_passLists[0],
                   [this](Component& component) { Call(component, "FixedUpdate", [&] { component.FixedUpdate(); }); });
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnPhysicsStep();
    Time::_inFixedStep = false;
}

void Runtime::RunFixedStep()
{
    FixedStep();
}

void Runtime::RunFrame(double unscaledDeltaTime)
{
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = unscaledDeltaTime;
    Time::_unscaledTime += unscaledDeltaTime;
    // Scaled time is capped before scaling, while unscaled time takes the full delta. A long stall
    // therefore cannot ask for an unbounded number of fixed steps.
    Time::_deltaTime = std::min(unscaledDeltaTime, Time::MAXIMUM_DELTA_TIME) * Time::_timeScale;
    Time::_time += Time::_deltaTime;

    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnFrameBegin();

    StartPass();
    _fixedAccumulator += Time::_deltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
    // frame. The check for a positive step prevents an endless loop at zero.
    while (_fixedAccumulator + STEP_EPSILON >= Time::_fixedDeltaTime && Time::_fixedDeltaTime > 0.0) {
        _fixedAccumulator -= Time::_fixedDeltaTime;
        FixedStep();
    }

    ForEachRunning(_passLists[1], [this](Component& component) { Call(component, "Update", [&] { component.Update(); }); });
    _routines->ResumeFrameWaits();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnTweens();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnAnimation();
    ForEachRunning(_passLists[2],
                   [this](Component& component) { Call(component, "LateUpdate", [&] { component.LateUpdate(); }); });
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnRender();

    // Runs before the destroy queue, so routines resumed here can still use objects due to go this
    // frame.
    _routines->ResumeEndOfFrameWaits();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnFrameEnd();
    // OnDisable and OnDestroy may queue more objects, so batches repeat until none are left.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> destroys = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (Ref<Object>& reference : destroys)
            if (Object* object = reference.Get())
                DestroyImmediate(*object);
    }
    // Work may add more work, which still runs this frame. A Destroy called from it waits for the
    // next frame, as that queue has already been emptied.
    while (!_endOfFrameWork.empty()) {
        std::vector<std::function<void()>> work = std::move(_endOfFrameWork);
        _endOfFrameWork.clear();
        for (auto& item : work)
            item();
    }
    // Memory is freed last, once this frame's callbacks and queued work are over.
    CollectGarbage();
}

} // namespace engine
