#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/panels/SkinCatalog.h"

#include <string>
#include <vector>

namespace Gameplay {

// Dresses the character's rig in the worn skin: recolours the slots' renderers and adds the skin's parts under
// their bones. Follows every change of the worn skin while it lives.
class PlayerSkin : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PlayerSkin>& f);

    void Awake() override;
    void OnDestroy() override;

    // Shows a skin without wearing it (the shop's preview).
    void Show(const UI::Skin& skin);
    const std::string& ShownName() const { return _shown; }

private:
    void OnWornChanged(const std::string& name);
    void Paint(const UI::Skin& skin);

    std::vector<engine::Ref<engine::GameObject>> _parts;
    std::string _shown;
};

} // namespace Gameplay
