#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace Common {

// An endless bob of the local height between the rest height (taken on the first frame) and _swingAmplitude,
// an absolute local Y, at _swingSpeed units per second.
class TransformSwing : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<TransformSwing>& f);

    void Start() override;
    void OnDestroy() override;

    // Stops any swing and goes back to the rest height; with `enable` starts over from there.
    void EnableSwing(bool enable);
    // Back to the rest height, leaving the swing running.
    void ResetPosition();
    bool IsSwinging() const { return _swingTween.IsActive(); }

private:
    float _swingAmplitude = 0.25f;
    float _swingSpeed = 0.25f;
    bool _swingAtStart = true;
    engine::Tween _swingTween;
    float _defaultLocalPositionY = 0.0f;
};

} // namespace Common
