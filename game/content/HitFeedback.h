#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraBrain.h"
#include "engine/ui/CanvasGroup.h"

namespace Gameplay {

// Makes a landed punch read as a hit: the camera shakes, the puncher's body swells and settles, and the screen
// flashes. All of it is drawing: the fight, the time scale and the bodies the physics knows stay as they are
// (only the mesh parts are scaled, never a bone that carries a collider).
class HitFeedback : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<HitFeedback>& f)
    {
        f.Field("_brain", &HitFeedback::_brain)
            .Field("_flash", &HitFeedback::_flash)
            .Field("_shakeAmplitude", &HitFeedback::_shakeAmplitude)
            .Field("_shakeDuration", &HitFeedback::_shakeDuration)
            .Field("_punchScale", &HitFeedback::_punchScale)
            .Field("_punchDuration", &HitFeedback::_punchDuration)
            .Field("_flashAlpha", &HitFeedback::_flashAlpha)
            .Field("_flashDuration", &HitFeedback::_flashDuration);
    }

    void OnEnable() override;
    void OnDisable() override;

    void Hit(engine::Transform& model);

private:
    engine::Ref<engine::CameraBrain> _brain;
    engine::Ref<engine::CanvasGroup> _flash;
    // World units and seconds.
    float _shakeAmplitude = 0.12f;
    float _shakeDuration = 0.25f;
    // Largest scale of the mesh parts, over their own.
    float _punchScale = 1.15f;
    float _punchDuration = 0.2f;
    float _flashAlpha = 0.3f;
    float _flashDuration = 0.15f;
};

} // namespace Gameplay
