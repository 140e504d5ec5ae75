#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;

// Handle of a started routine; stale handles are ignored.
struct Coroutine
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The per-frame callbacks; the runtime visits a component only in the passes its type overrides.
enum FramePass : uint8_t
{
    FIXED_UPDATE_PASS = 1,
    UPDATE_PASS = 2,
    LATE_UPDATE_PASS = 4,
    ALL_FRAME_PASSES = 7,
};
template <class T> constexpr uint8_t FramePassesOf();

// A part of a GameObject. The engine calls the lifecycle methods below; see Runtime for their order.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // Enabled, and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    virtual bool IsEnabled() const { return true; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;

    template <class T> friend std::unique_ptr<T> MakeComponent();

    GameObject* _gameObject = nullptr;
    // Made without its type known (by hand, then added): every pass, as the callbacks may be overridden.
    uint8_t _framePasses = ALL_FRAME_PASSES;
    // Order of adding, across all objects; with the object's own serial it orders the pass lists.
    uint64_t _serial = 0;
    bool _awake = false;
    bool _started = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _destroying = false;
};

// An override the type hides from us (private or protected) counts as one.
template <class T> constexpr uint8_t FramePassesOf()
{
    using Callback = void (Component::*)();
    uint8_t passes = 0;
    if constexpr (!requires { &T::FixedUpdate; })
        passes |= FIXED_UPDATE_PASS;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Callback>)
        passes |= FIXED_UPDATE_PASS;
    if constexpr (!requires { &T::Update; })
        passes |= UPDATE_PASS;
    else if constexpr (!std::is_same_v<decltype(&T::Update), Callback>)
        passes |= UPDATE_PASS;
    if constexpr (!requires { &T::LateUpdate; })
        passes |= LATE_UPDATE_PASS;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Callback>)
        passes |= LATE_UPDATE_PASS;
    return passes;
}

// Every typed way of making a component goes through here, so that it knows its passes.
template <class T> std::unique_ptr<T> MakeComponent()
{
    auto component = std::make_unique<T>();
    component->Component::_framePasses = FramePassesOf<T>();
    return component;
}

// A component that can be switched on and off, and can run routines.
class Behaviour : public Component
{
public:
    bool IsEnabled() const override { return _enabled; }
    void SetEnabled(bool enabled);

    // Runs the routine's first step at once; it ends when this object becomes inactive or is destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();

private:
    bool _enabled = true;
};

} // namespace engine
