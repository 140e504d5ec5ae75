#pragma once

#include "engine/core/Object.h"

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

    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _started = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _destroying = false;
};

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
