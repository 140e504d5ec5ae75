#pragma once

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <vector>

namespace engine {

class Animator;

// Advances every enabled animator on an active object in frame step 6, with game (scaled) delta time, in the
// order the animators woke. Holds the runtime's cache of animation assets.
class AnimationSystem : public FrameSystem
{
public:
    static AnimationSystem& Current() { return Runtime::Current().System<AnimationSystem>(); }

    void OnAnimation() override;
    void Register(Animator& animator);
    AnimationLibrary& Library() { return _library; }
    // Animators alive and registered, enabled or not.
    size_t AnimatorCount() const;

private:
    AnimationLibrary _library;
    std::vector<Ref<Animator>> _animators;
};

} // namespace engine
