#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/BossPlotScript.h"

#include <vector>

namespace Unit {
class BossUnit;
class PlayerUnit;
} // namespace Unit

namespace Gameplay {

class CameraController;
class IGameWindow;
class Serane;
class TapBar;

// The finish zone of the captive story: the captive cries for help before the run, the boss guards her at the
// finish, and beating the boss in the tapping contest frees her while the player looks on.
class PlotScript1 : public BossPlotScript
{
public:
    // Seconds from the switch to the player shot to the game window coming back.
    static constexpr float GAME_WINDOW_SHOW_DELAY = 1.5f;

    static void Reflect(engine::Fields<PlotScript1>& f);

    // Runs the opening.
    void Start() override;
    // Also leaves the first tap, which the game window outliving the level would otherwise keep.
    void OnDestroy() override;

    // The first tap: the boss level's elements show, the fear marks go.
    void DisablingParticle();

protected:
    void OnBossAtRest() override;

private:
    engine::Routine Opening();
    void SetPlayerVisible(bool visible);
    engine::Routine DelayedDropRopes();
    engine::Routine DelayedPlayerWin();

    engine::Ref<Serane> _serane;
    // Seconds of the opening scene.
    float _playerStartDelay = 2.0f;
    // Seconds from the boss coming to rest to the captive standing up.
    float _seraneCelebrateDelay = 3.0f;
    // Seconds from the captive standing up to the player's finish.
    float _playerWinDelay = 5.0f;
    engine::Ref<engine::ParticleSystem> _playerScared;
    // The player's model: every renderer under it is hidden while the captive's shot plays. May be empty.
    engine::Ref<engine::GameObject> _playerRenderer;
    // The renderers hidden with the player model, to show exactly those again.
    std::vector<engine::Ref<engine::MeshRenderer>> _hiddenRenderers;
    bool _waitsForFirstTap = false;
};

} // namespace Gameplay
