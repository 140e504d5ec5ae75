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

// The body drawn toward white at once, back to its colour over `duration`.
void FlashWhite(engine::MeshRenderer& mesh, float white, float duration)
{
    engine::Tweens::Kill(mesh, true);
    // Its own material, so the fade steps recolour it in place rather than fill the shared materials' table.
    mesh.GetMaterial();
    const engine::Color own = mesh.GetColor();
    auto phase = std::make_shared<float>(0.0f);
    mesh.SetColor(engine::Color::Lerp(own, engine::Color::White(), white));
    engine::Tweens::To(
        mesh, [phase] { return *phase; },
        [&mesh, phase, own, white](float value) {
            *phase = value;
            mesh.SetColor(engine::Color::Lerp(own, engine::Color::White(), white * (1.0f - value)));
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

void HitFeedback::Hit(engine::Transform& model, engine::Transform& struck)
{
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    if (engine::CameraBrain* brain = _brain.Get())
        brain->Shake(_shakeAmplitude, _shakeDuration);
    for (engine::MeshRenderer* mesh : model.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (!mesh->GetGameObject().GetComponent<engine::Collider>())
            PunchScale(mesh->GetTransform(), _punchScale, _punchDuration);
    for (engine::MeshRenderer* mesh : struck.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        FlashWhite(*mesh, _struckWhite, _struckDuration);
    if (engine::ParticleSystem* impact = _impact.Get()) {
        // On the body's side that took the fist, so the burst is not hidden in the body.
        glm::vec3 toward = model.Position() - struck.Position();
        toward.y = 0.0f;
        const float apart = glm::length(toward);
        const glm::vec3 side = apart > 1e-4f ? toward * (IMPACT_REACH / apart) : glm::vec3(0.0f);
        impact->GetTransform().SetPosition(struck.Position() + side + glm::vec3(0.0f, IMPACT_HEIGHT, 0.0f));
        impact->Stop(true, true);
        impact->Play();
    }
    if (engine::CanvasGroup* flash = _flash.Get()) {
        engine::Tweens::Kill(*flash);
        flash->SetAlpha(_flashAlpha);
        engine::Tweens::Fade(*flash, 0.0f, _flashDuration);
    }
}

} // namespace Gameplay
