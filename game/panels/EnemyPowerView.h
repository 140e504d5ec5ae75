#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/panels/PowerView.h"
#include "game/units/PlayerUnit.h"

namespace UI {

// An enemy's power label. On its first frame it announces itself, so that the level's colouring can register it.
// The comparison shows as a sign beside the colour, so it reads without telling colours apart. Once the player
// has run PASSED_DISTANCE past the enemy the label fades: it no longer matters, and from the finale's shots,
// which look back along the track, the labels left behind would pile up.
class EnemyPowerView : public PowerView
{
public:
    // The enemy is stronger than the player / at most as strong.
    static constexpr const char* STRONGER_SIGN = "\xE2\x96\xB2";
    static constexpr const char* WEAKER_SIGN = "\xE2\x96\xBC";
    static constexpr float PASSED_DISTANCE = 3.0f;

    static void Reflect(engine::Fields<EnemyPowerView>& f)
    {
        f.Base<PowerView>().Field("_comparisonSign", &EnemyPowerView::_comparisonSign);
    }

    // Raised by every enemy label on its first frame, with the label.
    static engine::StaticEvent<EnemyPowerView&> OnColorizerSubscribe;

    void Start() override;
    void LateUpdate() override;
    void SetTextColor(engine::Color color);
    // Colours the text and shows the sign of the comparison (in the same colour) when the label has one.
    void ShowComparison(bool playerWins, engine::Color color);

private:
    // Optional: a label beside the power; empty until the first comparison.
    engine::Ref<engine::Label> _comparisonSign;
    engine::Ref<Unit::PlayerUnit> _player;
    bool _passed = false;
};

} // namespace UI
