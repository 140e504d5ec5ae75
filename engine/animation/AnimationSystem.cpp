/*
 * Steps the registered animators in the order they registered and forgets those that no longer
 * exist.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void AnimationSystem::OnAnimation()
{
    const double deltaTime = Time::DeltaTime();
    // Animators woken by an event handler during this step start with the next one.
    const size_t count = _animators.size();
    // Indexed rather than iterated, because a Register call during Advance may reallocate the
    // vector.
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (animator && animator->IsActiveAndEnabled())
            animator->Advance(deltaTime);
    }
    // Removal waits until the loop is done, so no index shifts under it.
    std::erase_if(_animators, [](const Ref<Animator>& animator) { return !animator; });
}

void AnimationSystem::Register(Animator& animator)
{
    _animators.emplace_back(&animator);
}

size_t AnimationSystem::AnimatorCount() const
{
    return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(),
                                             [](const Ref<Animator>& animator) { return bool(animator); }));
}

} // namespace engine
