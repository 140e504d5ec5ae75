#include "game/panels/EnemyPowerView.h"

namespace UI {

engine::StaticEvent<EnemyPowerView&> EnemyPowerView::OnColorizerSubscribe;

void EnemyPowerView::Start()
{
    PowerView::Start();
    OnColorizerSubscribe.Invoke(*this);
}

void EnemyPowerView::SetTextColor(engine::Color color)
{
    if (engine::Label* text = Text())
        text->SetColor(color);
}

} // namespace UI
