#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/BossFinale.h"

namespace Gameplay {

class IGameWindow;

// What the two boss stories share beyond the boss fight: the boss level's screen elements, hidden until the run,
// and the game window they hide and show around their opening.
class BossPlotScript : public BossFinale
{
public:
    static void Reflect(engine::Fields<BossPlotScript>& f);

    // Also hides the boss level's elements and finds the game window.
    void Awake() override;

    static constexpr float GOAL_FADE_SECONDS = 0.3f;

protected:
    // The run's goal ("FREE HER!") fades once the finale begins: the contest and the rescue have texts of their own.
    void OnZoneEntered() override;

    // Hidden at once when the script is created.
    engine::Ref<engine::CanvasGroup> _bossLevelCanvasGroup;
    engine::Ref<IGameWindow> _gameWindow;
};

} // namespace Gameplay
