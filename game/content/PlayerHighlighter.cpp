/*
 * Plays a rim light flash on private copies of the player's materials. Awake clones the materials
 * and subscribes to the power loss event, and each loss runs Highlight, which tweens the rim value
 * on every copy. The tweens are keyed by material, so Highlight and OnDestroy can stop them with
 * Kill.
 */
#include "game/content/PlayerHighlighter.h"

#include "engine/tween/Tweens.h"

namespace Gameplay {

void PlayerHighlighter::Reflect(engine::Fields<PlayerHighlighter>& f)
{
    f.Field("_highlightingRenderers", &PlayerHighlighter::_highlightingRenderers)
        .Field("_power", &PlayerHighlighter::_power)
        .Field("_highlightValue", &PlayerHighlighter::_highlightValue)
        .Field("_highlightCount", &PlayerHighlighter::_highlightCount)
        .Field("_highlightTime", &PlayerHighlighter::_highlightTime);
}

int PlayerHighlighter::RimLigInt()
{
    // The id is looked up on the first call and reused afterwards.
    static const int id = engine::Material::PropertyToId(engine::Material::RIM_INTENSITY);
    return id;
}

void PlayerHighlighter::Awake()
{
    if (Unit::Power* power = _power.Get())
        power->OnPowerSubstructEvent += engine::Bind(this, &PlayerHighlighter::Highlight);
    for (const engine::Ref<engine::MeshRenderer>& renderer : _highlightingRenderers) {
        engine::MeshRenderer* live = renderer.Get();
        if (!live)
            continue;
        // The copy is put on the renderer and kept in the list, so both share one material and a
        // tweened value shows on the body.
        std::shared_ptr<engine::Material> copy = live->SharedMaterial()->Clone();
        live->SetMaterial(copy);
        _highlightingMaterials.push_back(std::move(copy));
    }
}

void PlayerHighlighter::OnDestroy()
{
    if (Unit::Power* power = _power.Get())
        power->OnPowerSubstructEvent -= engine::Bind(this, &PlayerHighlighter::Highlight);
    // The tween callbacks hold raw material pointers, so they are stopped before this object lets
    // go of the materials.
    for (const std::shared_ptr<engine::Material>& material : _highlightingMaterials)
        engine::Tweens::Kill(*material);
}

namespace {

engine::Tween TweenRim(engine::Material& material, float to, float duration)
{
    const int id = PlayerHighlighter::RimLigInt();
    engine::Material* target = &material;
    return engine::Tweens::To(
        material, [target, id] { return target->GetFloat(id); },
        [target, id](float value) { target->SetFloat(id, value); }, to, duration);
}

} // namespace

void PlayerHighlighter::Highlight()
{
    for (const std::shared_ptr<engine::Material>& material : _highlightingMaterials) {
        // A flash still running is stopped first; otherwise two tweens would write the same value.
        engine::Tweens::Kill(*material);
        material->SetFloat(RimLigInt(), 0.0f);
        engine::Material* target = material.get();
        const float time = _highlightTime;
        // The closing tween brings the rim to 0 from whichever end the yoyo loops stop at. It
        // captures the material and the time by value, not this component.
        TweenRim(*material, _highlightValue, _highlightTime)
            .SetLoops(_highlightCount, engine::LoopType::Yoyo)
            .OnComplete([target, time] { TweenRim(*target, 0.0f, time); });
    }
}

} // namespace Gameplay
