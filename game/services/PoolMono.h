#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Common {

namespace detail {
// The unqualified name of a type, as players of the log read it ("PopupView").
std::string ShortTypeName(const std::type_info& type);
} // namespace detail

// Pre-made copies of one template. An element is free exactly when its object is not active in the hierarchy:
// users take an element, show it and give it back by deactivating it. The pool never destroys anything.
// T is a component type or an interface that components implement.
template <class T> class PoolMono
{
public:
    PoolMono(T& poolTemplate, int count, engine::Transform* container = nullptr, bool autoExpand = false);

    T& Template() const { return *_template; }
    void SetTemplate(T& poolTemplate) { _template.Reset(&poolTemplate); }
    // Whether an exhausted pool grows instead of failing.
    bool AutoExpand() const { return _autoExpand; }
    void SetAutoExpand(bool autoExpand) { _autoExpand = autoExpand; }
    // Parent of every element; null is the scene root.
    engine::Transform* Container() const { return _container.Get(); }

    // Replaces the pool with `count` new inactive elements.
    void CreatePool(int count);
    // A copy of the template under the container, keeping the template's local placement.
    T& CreateObject(bool isActiveByDefault);
    // Takes the first free element: moved to local (0, 0, 0) and activated.
    bool HasFreeElement(T*& element);
    // A free element, else (with AutoExpand) a new active one at the template's placement; throws otherwise.
    T& GetFreeElement();
    std::vector<T*> GetAllFreeElements() const;
    std::vector<T*> GetAllElements() const;

private:
    static engine::GameObject& ObjectOf(const T& element);

    engine::Ref<T> _template;
    bool _autoExpand = false;
    engine::Ref<engine::Transform> _container;
    // Every element ever made, in creation order; destroyed ones read as null and are passed over.
    std::vector<engine::Ref<T>> _pool;
};

template <class T>
PoolMono<T>::PoolMono(T& poolTemplate, int count, engine::Transform* container, bool autoExpand)
    : _template(&poolTemplate), _autoExpand(autoExpand), _container(container)
{
    CreatePool(count);
}

template <class T> void PoolMono<T>::CreatePool(int count)
{
    _pool.clear();
    for (int i = 0; i < count; ++i)
        CreateObject(false);
}

template <class T> T& PoolMono<T>::CreateObject(bool isActiveByDefault)
{
    engine::GameObject& copy = engine::Instantiate(ObjectOf(Template()), _container.Get());
    copy.SetActive(isActiveByDefault);
    T* element = copy.GetComponent<T>();
    if (!element)
        throw std::logic_error("The pool template's " + detail::ShortTypeName(typeid(T)) +
                               " was not copied: its component type is not registered");
    _pool.emplace_back(element);
    return *element;
}

template <class T> bool PoolMono<T>::HasFreeElement(T*& element)
{
    element = nullptr;
    for (const engine::Ref<T>& candidate : _pool) {
        T* live = candidate.Get();
        if (!live || ObjectOf(*live).ActiveInHierarchy())
            continue;
        engine::GameObject& object = ObjectOf(*live);
        object.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        object.SetActive(true);
        element = live;
        return true;
    }
    return false;
}

template <class T> T& PoolMono<T>::GetFreeElement()
{
    T* element = nullptr;
    if (HasFreeElement(element))
        return *element;
    if (_autoExpand)
        return CreateObject(true);
    throw std::runtime_error("There is no free elements in pool of type " + detail::ShortTypeName(typeid(T)));
}

template <class T> std::vector<T*> PoolMono<T>::GetAllFreeElements() const
{
    std::vector<T*> free;
    for (const engine::Ref<T>& element : _pool)
        if (T* live = element.Get(); live && !ObjectOf(*live).ActiveInHierarchy())
            free.push_back(live);
    return free;
}

template <class T> std::vector<T*> PoolMono<T>::GetAllElements() const
{
    std::vector<T*> all;
    for (const engine::Ref<T>& element : _pool)
        if (T* live = element.Get())
            all.push_back(live);
    return all;
}

template <class T> engine::GameObject& PoolMono<T>::ObjectOf(const T& element)
{
    if constexpr (std::is_base_of_v<engine::Component, T>)
        return element.GetGameObject();
    else
        return dynamic_cast<const engine::Component&>(element).GetGameObject();
}

} // namespace Common
