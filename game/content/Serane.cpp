/*
 * Plays the captive's part in a scene by forwarding cues to a bubble, a rope, an animator and a
 * particle effect. Only the win takes time: its last step waits in a coroutine while CelebrateWin
 * returns at once.
 */
#include "game/content/Serane.h"

namespace Gameplay {

void Serane::Reflect(engine::Fields<Serane>& f)
{
    f.Field("_smile", &Serane::_smile)
        .Field("_animator", &Serane::_animator)
        .Field("_rope", &Serane::_rope)
        .Field("_bubble", &Serane::_bubble);
}

int Serane::StandUpId()
{
    // The trigger name is hashed on the first call only; later calls reuse the stored id.
    static const int id = engine::Animator::StringToHash("StandUp");
    return id;
}

void Serane::ShowCryBubble()
{
    _bubble->EnableBubble(true, "HELP ME!", CRY_BUBBLE_DELAY);
}

void Serane::HideBubble()
{
    _bubble->EnableBubble(false);
}

void Serane::CelebrateWin()
{
    _rope->DropRope();
    _animator->SetTrigger(StandUpId());
    StartCoroutine(DelayedParticle());
}

engine::Routine Serane::DelayedParticle()
{
    co_await engine::WaitForSeconds{SMILE_DELAY};
    _smile->Play();
}

} // namespace Gameplay
