#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace Gameplay {

// Makes a landed punch read as a hit: the camera shakes, the puncher's body swells and settles, the screen
// flashes, sparks burst where the fist meets the beaten unit and that body flashes white. All of it is drawing:
// the fight, the time scale and the bodies the physics knows stay as they are (only the mesh parts are scaled,
// never a bone that carries a collider).
class HitFeedback : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<HitFeedback>& f)
    {
        f.Field("_brain", &HitFeedback::_brain)
            .Field("_flash", &HitFeedback::_flash)
            .Field("_impact", &HitFeedback::_impact)
            .Field("_shakeAmplitude", &HitFeedback::_shakeAmplitude)
            .Field("_shakeDuration", &HitFeedback::_shakeDuration)
            .Field("_punchScale", &HitFeedback::_punchScale)
            .Field("_punchDuration", &HitFeedback::_punchDuration)
            .Field("_flashAlpha", &HitFeedback::_flashAlpha)
            .Field("_flashDuration", &HitFeedback::_flashDuration)
            .Field("_struckWhite", &HitFeedback::_struckWhite)
            .Field("_struckDuration", &HitFeedback::_struckDuration);
    }

    void OnEnable() override;
    void OnDisable() override;

    void Hit(engine::Transform& model, engine::Transform& struck);
    // Above the beaten unit's origin, metres: where the sparks burst.
    static constexpr float IMPACT_HEIGHT = 1.2f;
    // From the beaten unit's origin toward the puncher, metres.
    static constexpr float IMPACT_REACH = 0.35f;

private:
    engine::Ref<engine::CameraBrain> _brain;
    engine::Ref<engine::CanvasGroup> _flash;
    engine::Ref<engine::ParticleSystem> _impact;
    // World units and seconds.
    float _shakeAmplitude = 0.12f;
    float _shakeDuration = 0.25f;
    // Largest scale of the mesh parts, over their own.
    float _punchScale = 1.15f;
    float _punchDuration = 0.2f;
    float _flashAlpha = 0.3f;
    float _flashDuration = 0.15f;
    // How far toward white the beaten body is drawn at the punch, fading back over _struckDuration seconds.
    float _struckWhite = 0.75f;
    float _struckDuration = 0.18f;
};

} // namespace Gameplay
