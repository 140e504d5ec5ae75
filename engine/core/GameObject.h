#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

// dynamic_cast<T*> with its answer remembered per most-derived type: a complete object of a given type holds its
// T part (or none) at the same offset, so after the first cast of a type the answer is a table lookup. Lookups
// walk components of every kind many times a frame, and a cast that compares type names is costly.
template <class T> T* ComponentCast(Component* component)
{
    struct Answer
    {
        const std::type_info* type = nullptr;
        int32_t offset = 0;
        bool is = false;
    };
    // Room for every component kind the game has: a full table falls back to dynamic_cast on each miss.
    static constexpr size_t SLOTS = 256;
    thread_local std::array<Answer, SLOTS> answers{};
    const std::type_info* type = &typeid(*component);
    // type_info objects are 8-aligned: the low bits would put every kind in a few slots.
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    size_t slot = static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 56);
    for (size_t probe = 0; probe < SLOTS; ++probe, slot = (slot + 1) % SLOTS) {
        Answer& answer = answers[slot];
        if (answer.type == type)
            return answer.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + answer.offset) : nullptr;
        if (!answer.type) {
            T* cast = dynamic_cast<T*>(component);
            const std::ptrdiff_t offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
            answer = {type, static_cast<int32_t>(offset), cast != nullptr};
            return cast;
        }
    }
    return dynamic_cast<T*>(component); // a full table: more kinds than slots
}

// A node of the scene: a name, an active flag, a transform and components in the order they were added.
class GameObject : public Object
{
public:
    // Made in the active scene (or under parent); T is the kind of transform (Transform or RectTransform).
    template <class T = Transform> static GameObject& Create(std::string name, Transform* parent = nullptr)
    {
        return CreateWithTransform(std::move(name), parent, MakeComponent<T>());
    }
    static GameObject& CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    bool IsPersistent() const;
    // Asset objects (loaded prefabs) are templates: never active, never in a scene.
    bool IsAsset() const { return _scene == nullptr; }
    // Names from the scene root, joined by "/".
    std::string Path() const;

    template <class T> T& AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Calls visit(T&) for each live component of type T in order, building no list. Components that visit adds
    // are not visited; those it destroys are skipped.
    template <class T, class F> void ForEachComponent(F&& visit) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a kept list, so that a frame need not allocate.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Live components in order, the transform first.
    std::vector<Component*> Components() const;

    // Calls the handler named `message` on every component that registered one (animation events use this).
    void SendMessage(std::string_view message);

    // Adds a component made elsewhere (the asset loader and Instantiate use this).
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    // Raised whenever any object gains a component, in any runtime: caches of a lookup up or down the hierarchy
    // compare it (with the transforms' hierarchy generation) to know they may be stale.
    static uint64_t ComponentsGeneration();

private:
    friend class Runtime;
    friend class Transform;
    explicit GameObject(std::string name);
    void RefreshActiveState();
    bool ParentActive() const;
    bool InBuild() const;
    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    uint64_t _serial = 0; // order of making
    bool _asset = false;
    bool _building = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T> T& GameObject::AddComponent()
{
    static_assert(!std::is_base_of_v<Transform, T>, "the transform is made with the object");
    return static_cast<T&>(AddComponentInstance(MakeComponent<T>()));
}

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& component : _components) {
        if (!component->IsAlive())
            continue;
        if (T* match = ComponentCast<T>(component.get()))
            return match;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> result;
    ForEachComponent<T>([&](T& match) { result.push_back(&match); });
    return result;
}

template <class T, class F> void GameObject::ForEachComponent(F&& visit) const
{
    // By index: an added component may move the list; the dead stay in it until the end of the frame.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* component = _components[i].get(); component->IsAlive())
            if (T* match = ComponentCast<T>(component))
                visit(*match);
}

template <class T>
void GameObject::CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out, bool firstOnly)
{
    if (!includeInactive && !object.ActiveInHierarchy() && !object.IsAsset() && !object.InBuild())
        return;
    for (const auto& component : object._components) {
        if (!component->IsAlive())
            continue;
        if (T* match = ComponentCast<T>(component.get())) {
            out.push_back(match);
            if (firstOnly)
                return;
        }
    }
    for (Transform* child : object._transform->Children()) {
        GameObject& childObject = child->GetGameObject();
        if (!includeInactive && !childObject._activeSelf)
            continue;
        CollectInChildren(childObject, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(*this, includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(*this, includeInactive, found, false);
    return found;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    CollectInChildren(*this, includeInactive, out, false);
}

template <class T> T* GameObject::GetComponentInParent() const
{
    for (Transform* node = _transform; node; node = node->Parent())
        if (T* match = node->GetGameObject().GetComponent<T>())
            return match;
    return nullptr;
}

// Component forwarding.
template <class T> T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const
{
    return _gameObject->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const
{
    return _gameObject->GetComponents<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
