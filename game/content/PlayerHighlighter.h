#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/Power.h"

#include <memory>
#include <vector>

namespace Gameplay {

// Flashes a rim light on the player's body whenever it loses power. Each renderer gets a material of its own, so
// the flash never shows on other objects that shared the material.
class PlayerHighlighter : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PlayerHighlighter>& f);

    // The shader property id of "_RimLigInt".
    static int RimLigInt();

    // Listens to the power's losses and gives every renderer its own material copy.
    void Awake() override;
    void OnDestroy() override;

    // Restarts the flash from 0: up to _highlightValue and back, _highlightCount times, then held at 0.
    void Highlight();

    const std::vector<std::shared_ptr<engine::Material>>& HighlightingMaterials() const
    {
        return _highlightingMaterials;
    }

private:
    std::vector<engine::Ref<engine::MeshRenderer>> _highlightingRenderers;
    engine::Ref<Unit::Power> _power;
    float _highlightValue = 0.1f;
    int _highlightCount = 2;
    float _highlightTime = 0.2f;
    std::vector<std::shared_ptr<engine::Material>> _highlightingMaterials;
};

} // namespace Gameplay
