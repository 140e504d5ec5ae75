#include "game/content/HitFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/services/MyVibration.h"
#include "game/units/FightEvents.h"

#include <cmath>
#include <memory>

namespace Gameplay {

namespace {

constexpr float PI = 3.14159265359f;

// One swell and settle of a mesh part about its own scale; a new punch first finishes the last one.
void PunchScale(engine::Transform& part, float scale, float duration)
{
    engine::Tweens::Kill(part, true);
    const glm::vec3 base = part.LocalScale();
    auto phase = std::make_shared<float>(0.0f);
    engine::Tweens::To(
        part, [phase] { return *phase; },
        [&part, phase, base, scale](float value) {
            *phase = value;
            part.SetLocalScale(base * (1.0f + (scale - 1.0f) * std::sin(PI * value)));
        },
        1.0f, duration)
        .SetEase(engine::Ease::Linear);
}

} // namespace

void HitFeedback::OnEnable()
{
    Unit::FightEvents::OnPunchLanded += engine::Bind(this, &HitFeedback::Hit);
}

void HitFeedback::OnDisable()
{
    Unit::FightEvents::OnPunchLanded -= engine::Bind(this, &HitFeedback::Hit);
}

void HitFeedback::Hit(engine::Transform& model)
{
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    if (engine::CameraBrain* brain = _brain.Get())
        brain->Shake(_shakeAmplitude, _shakeDuration);
    for (engine::MeshRenderer* mesh : model.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (!mesh->GetGameObject().GetComponent<engine::Collider>())
            PunchScale(mesh->GetTransform(), _punchScale, _punchDuration);
    if (engine::CanvasGroup* flash = _flash.Get()) {
        engine::Tweens::Kill(*flash);
        flash->SetAlpha(_flashAlpha);
        engine::Tweens::Fade(*flash, 0.0f, _flashDuration);
    }
}

} // namespace Gameplay
