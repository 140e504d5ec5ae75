/*
 * Adds the closing part of a boss level: when the flight is over it switches to the final shot
 * and, after a wait, lets a living player finish.
 */
#include "game/content/BossFinisher.h"

#include "game/content/CameraController.h"
#include "game/units/PlayerUnit.h"

namespace Gameplay {

void BossFinisher::Reflect(engine::Fields<BossFinisher>& f)
{
    f.Base<BossFinale>().Field("_playerWinDelay", &BossFinisher::_playerWinDelay);
}

void BossFinisher::OnBossAtRest()
{
    _cameraController->EnableFinalCamera();
    StartCoroutine(DelayedPlayerWin());
}

engine::Routine BossFinisher::DelayedPlayerWin()
{
    co_await engine::WaitForSeconds{_playerWinDelay};
    if (PlayerCanFinish())
        _player->OnFinish();
}

} // namespace Gameplay
