#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/content/BossFinale.h"

namespace Gameplay {

// The finish zone of a boss level: after the fight and the boss's flight, the final shot and the player's finish
// _playerWinDelay later.
class BossFinisher : public BossFinale
{
public:
    static void Reflect(engine::Fields<BossFinisher>& f);

protected:
    void OnBossAtRest() override;

private:
    engine::Routine DelayedPlayerWin();

    // Seconds of game time between the boss's rest and the player's finish.
    float _playerWinDelay = 2.0f;
};

} // namespace Gameplay
