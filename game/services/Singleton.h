#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"

namespace Common {

// A scene-wide manager with one recorded instance: `class VFXPool : public Singleton<VFXPool>`.
// Derived classes that override Awake or OnDestroy call these first.
template <class T> class Singleton : public engine::Behaviour
{
public:
    // The recorded instance; when there is none yet, the first active T in the loaded scenes (possibly null).
    static T* Instance();
    // A recorded instance exists and has not been destroyed.
    static bool IsInitialized() { return _instance.Get() != nullptr; }

    // Records this object, unless another one is recorded: then it only logs, and this one stays in the scene.
    void Awake() override;
    // Clears the record when it names this object.
    void OnDestroy() override;

private:
    static void Record(T* instance);

    static inline engine::Ref<T> _instance;
};

template <class T> T* Singleton<T>::Instance()
{
    if (!IsInitialized())
        Record(engine::FindObjectOfType<T>());
    return _instance.Get();
}

template <class T> void Singleton<T>::Awake()
{
    // A recorded instance switched off on its way out (a level being replaced) gives way to the new one.
    if (IsInitialized() && _instance.Get() != static_cast<T*>(this) &&
        _instance->GetGameObject().ActiveInHierarchy()) {
        engine::Log::Warning("[Singleton] Trying to instantiate a second instance of a singleton class.");
        return;
    }
    Record(static_cast<T*>(this));
}

template <class T> void Singleton<T>::OnDestroy()
{
    if (_instance.Get() == static_cast<T*>(this))
        _instance.Reset();
}

template <class T> void Singleton<T>::Record(T* instance)
{
    // Each test starts with no record, as a new run does.
    static const int resetToken = engine::StaticState::Register([] { _instance.Reset(); });
    (void)resetToken;
    _instance.Reset(instance);
}

} // namespace Common
