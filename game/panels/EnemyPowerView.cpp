/*
 * Announces each enemy power view to listeners and colours its text and comparison sign.
 */
#include "game/panels/EnemyPowerView.h"

namespace UI {

engine::StaticEvent<EnemyPowerView&> EnemyPowerView::OnColorizerSubscribe;

void EnemyPowerView::Start()
{
    PowerView::Start();
    // Raised after the base Start, so listeners receive a view whose base setup has run.
    OnColorizerSubscribe.Invoke(*this);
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
    // The sign describes the enemy, so a player win shows the weaker sign.
    sign->SetText(playerWins ? WEAKER_SIGN : STRONGER_SIGN);
    sign->SetColor(color);
}

} // namespace UI
