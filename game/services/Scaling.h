#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace Common {

// An endless pulse of the uniform local scale between the object's own scale and _scalingRatio (absolute),
// _scalingTime seconds each way, from creation to destruction.
class Scaling : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<Scaling>& f);

    void Awake() override;
    void OnDestroy() override;

    // Starts the pulse over from the current scale.
    void Scale();

private:
    float _scalingRatio = 0.8f;
    float _scalingTime = 2.0f;
    engine::Tween _scalingTween;
};

} // namespace Common
