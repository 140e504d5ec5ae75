/*
 * Announces an enemy label once through a static event, then lets the caller paint its text and
 * comparison sign, and hides the label when the player has run past.
 */
#include "game/panels/EnemyPowerView.h"

#include "engine/core/Runtime.h"

namespace UI {

engine::StaticEvent<EnemyPowerView&> EnemyPowerView::OnColorizerSubscribe;

void EnemyPowerView::Start()
{
    PowerView::Start();
    OnColorizerSubscribe.Invoke(*this);
    _player.Reset(engine::FindObjectOfType<Unit::PlayerUnit>());
}

void EnemyPowerView::LateUpdate()
{
    const Unit::PlayerUnit* player = _player.Get();
    const Unit::BaseUnit* unit = ShownUnit();
    // With PASSED_DISTANCE at 3 and the enemy at z 10, the label stays while the player is at 12.9
    // and hides from 13 on; _passed keeps HidePowerView to one call.
    if (_passed || !player || !unit ||
        player->GetTransform().Position().z < unit->GetTransform().Position().z + PASSED_DISTANCE)
        return;
    _passed = true;
    HidePowerView();
}

void EnemyPowerView::SetTextColor(engine::Color color)
{
    if (engine::Label* text = Text())
        text->SetColor(color);
}

void EnemyPowerView::ShowComparison(bool playerWins, engine::Color color)
{
    SetTextColor(color);
    engine::Label* sign = _comparisonSign.Get();
    if (!sign)
        return;
    sign->SetText(playerWins ? WEAKER_SIGN : STRONGER_SIGN);
    sign->SetColor(color);
}

} // namespace UI
