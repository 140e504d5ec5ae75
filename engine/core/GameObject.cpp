/*
 * Keeps a game object's active state, its components and its place in the tree consistent.
 * SetActive changes the object's own switch; RefreshActiveState works out the effective state and
 * carries a change down through components and children. Since ParentActive reads the parent's
 * stored flag instead of climbing the tree, a parent must be refreshed before its children.
 * Creation and the component callbacks go through the current Runtime.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <atomic>

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform)
{
    return Runtime::Current().NewGameObject(std::move(name), parent, std::move(transform));
}

bool GameObject::IsPersistent() const
{
    return Runtime::Exists() && _scene == &Runtime::Current().PersistentScene();
}

bool GameObject::ParentActive() const
{
    Transform* parent = _transform->Parent();
    return parent ? parent->GetGameObject()._activeInHierarchy : true;
}

bool GameObject::InBuild() const
{
    for (const Transform* node = _transform; node; node = node->Parent())
        if (node->GetGameObject()._building)
            return true;
    return false;
}

// Under an inactive parent the effective state stays false and no callback runs; the switch takes
// effect once the parent is refreshed.
void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActiveState();
}

// Recomputes activeInHierarchy for this subtree, calling Awake/OnEnable or OnDisable where it changes.
void GameObject::RefreshActiveState()
{
    const bool active = IsAlive() && _activeSelf && !_asset && !_building && ParentActive();
    if (active == _activeInHierarchy)
        return;
    // Stored before the callbacks, so that they and nested refreshes see the new state.
    _activeInHierarchy = active;
    Runtime& runtime = Runtime::Current();
    // Callbacks may add components, hence the index and the size read afresh each time. If one
    // flips the object back, the nested refresh has dealt with the components and this loop stops.
    for (size_t i = 0; i < _components.size() && _activeInHierarchy == active; ++i) {
        Component& component = *_components[i];
        if (!component.IsAlive())
            continue;
        if (active)
            runtime.ActivateComponent(component);
        else
            runtime.DeactivateComponent(component);
    }
    if (!active)
        for (auto& component : _components)
            runtime.Routines().StopAllOwnedBy(*component);
    // The children as they were before any callback below ran, kept on one stack shared by the whole walk so
    // that switching objects on and off allocates nothing once warm; indices, since deeper calls may grow it.
    static std::vector<Transform*> walk;
    // For example, three children take slots 0 to 2; the first child's own children start at slot
    // 3 and are cut off again before slot 1 is visited.
    const size_t first = walk.size();
    const std::vector<Transform*>& children = _transform->Children();
    walk.insert(walk.end(), children.begin(), children.end());
    const size_t end = walk.size();
    struct Unwind
    {
        size_t first;
        ~Unwind() { walk.resize(first); } // also when an Awake or OnEnable throws
    } unwind{first};
    for (size_t i = first; i < end; ++i)
        if (walk[i]->IsAlive())
            walk[i]->GetGameObject().RefreshActiveState();
}

std::string GameObject::Path() const
{
    std::string path = Name();
    for (Transform* node = _transform->Parent(); node; node = node->Parent())
        path = node->GetGameObject().Name() + "/" + path;
    return path;
}

std::vector<Component*> GameObject::Components() const
{
    std::vector<Component*> result;
    for (const auto& component : _components)
        if (component->IsAlive())
            result.push_back(component.get());
    return result;
}

namespace {
// Grows with each component added to any object; relaxed order is enough, as the counter guards no
// other data.
std::atomic<uint64_t> g_componentsGeneration{1};
} // namespace

uint64_t GameObject::ComponentsGeneration()
{
    return g_componentsGeneration.load(std::memory_order_relaxed);
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component)
{
    g_componentsGeneration.fetch_add(1, std::memory_order_relaxed);
    component->_gameObject = this;
    // Taken before the move, which leaves `component` null.
    Component& added = *component;
    _components.push_back(std::move(component));
    Runtime::Current().OnComponentAdded(added);
    return added;
}

void GameObject::SendMessage(std::string_view message)
{
    // Fixed up front so that components added by a handler do not get this message; the second
    // bound covers a list that shrinks meanwhile.
    const size_t count = _components.size();
    for (size_t i = 0; i < count && i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (!component.IsAlive())
            continue;
        if (const TypeInfo* type = ComponentRegistry::Instance().Of(component))
            type->Send(component, message);
    }
}

} // namespace engine
