#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/panels/PowerView.h"

namespace UI {

// An enemy's power label. On its first frame it announces itself, so that the level's colouring can register it.
class EnemyPowerView : public PowerView
{
public:
    static void Reflect(engine::Fields<EnemyPowerView>& f) { f.Base<PowerView>(); }

    // Raised by every enemy label on its first frame, with the label.
    static engine::StaticEvent<EnemyPowerView&> OnColorizerSubscribe;

    void Start() override;
    void SetTextColor(engine::Color color);
};

} // namespace UI
