/*
 * Forwards component calls to the owning object and the current Runtime, which does the activation
 * and runs the routines. The owner pointer is used unchecked, so a component must be attached to
 * an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::GetTransform() const
{
    return _gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const
{
    return IsAlive() && IsEnabled() && _gameObject->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // On an inactive object only the flag changes, with no call to the runtime.
    if (!IsAlive() || !GetGameObject().ActiveInHierarchy())
        return;
    Runtime& runtime = Runtime::Current();
    if (enabled)
        runtime.ActivateComponent(*this);
    else
        runtime.DeactivateComponent(*this);
}

Coroutine Behaviour::StartCoroutine(Routine routine)
{
    // Only the hierarchy is tested, so a disabled behaviour on an active object can still start
    // routines. Otherwise the caller gets an empty handle, which StopCoroutine ignores.
    if (!GetGameObject().ActiveInHierarchy())
        return {};
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle)
{
    if (handle)
        Runtime::Current().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines()
{
    Runtime::Current().Routines().StopAllOwnedBy(*this);
}

} // namespace engine
