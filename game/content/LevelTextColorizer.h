#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "game/panels/EnemyPowerView.h"
#include "game/services/Singleton.h"
#include "game/units/PlayerUnit.h"

#include <vector>

namespace Gameplay {

// Colours every enemy's power label by the fight it promises: the low colour for an enemy the player beats
// (at most the player's power, since equal power is a win for the player), the high colour otherwise. Labels keep
// their authored colour until the player's power first changes.
class LevelTextColorizer : public Common::Singleton<LevelTextColorizer>
{
public:
    static void Reflect(engine::Fields<LevelTextColorizer>& f);

    // Registers the instance and every enemy label that announces itself from now on.
    void Awake() override;
    // Recolours on every change of the player's power.
    void Start() override;
    void OnDestroy() override;

    void AddView(UI::EnemyPowerView& enemyPowerView);
    void SetColor();

    size_t ViewCount() const { return _enemyPowerViews.size(); }

private:
    Unit::Power* PlayerPower() const;

    engine::Color _highLevelTextColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Color _lowLevelTextColor{0.3f, 1.0f, 0.35f, 1.0f};
    engine::Ref<Unit::PlayerUnit> _player;
    std::vector<engine::Ref<UI::EnemyPowerView>> _enemyPowerViews;
};

} // namespace Gameplay
