/*
 * Prepares what the boss stories need on top of the fight: it looks up the game window, hides the
 * boss level's elements and fades them when the player enters the zone.
 */
#include "game/content/BossPlotScript.h"

#include "engine/core/Runtime.h"
#include "game/content/IGameWindow.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <stdexcept>

namespace Gameplay {

void BossPlotScript::Reflect(engine::Fields<BossPlotScript>& f)
{
    f.Base<BossFinale>().Field("_bossLevelCanvasGroup", &BossPlotScript::_bossLevelCanvasGroup);
}

void BossPlotScript::Awake()
{
    BossFinale::Awake();
    _gameWindow.Reset(engine::FindObjectOfType<IGameWindow>());
    // Thrown at creation, so a scene without a window fails here and not in the middle of a story.
    if (!_gameWindow)
        throw std::logic_error("The story finish found no game window in the loaded scenes.");
    Extensions::CanvasGroupExtension::Set(*_bossLevelCanvasGroup, 0.0f, false, false);
}

void BossPlotScript::OnZoneEntered()
{
    if (engine::CanvasGroup* group = _bossLevelCanvasGroup.Get())
        Extensions::CanvasGroupExtension::Hide(*group, GOAL_FADE_SECONDS, 0.0f);
}

} // namespace Gameplay
