#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Animators {

// Sits next to an animator: the clips call its operations by name at authored frames, and it re-publishes them as
// events. This is what times a fight: a punch takes effect on the frame where the fist lands.
class AnimationEventHandler : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<AnimationEventHandler>& f)
    {
        f.Message("OnStartAttack", &AnimationEventHandler::OnStartAttack)
            .Message("OnPunch", &AnimationEventHandler::OnPunch)
            .Message("OnPunchBoss", &AnimationEventHandler::OnPunchBoss)
            .Message("OnFinishAttack", &AnimationEventHandler::OnFinishAttack);
    }

    // The start of an attack move.
    engine::Event<> OnStartAttackEvent;
    // The frame where a punch lands.
    engine::Event<> OnPunchEvent;
    // The frame where a punch of the boss-attack loop lands.
    engine::Event<> OnPunchBossEvent;
    // The end of an attack clip.
    engine::Event<> OnFinishAttackEvent;

    void OnStartAttack() { OnStartAttackEvent.Invoke(); }
    void OnPunch() { OnPunchEvent.Invoke(); }
    void OnPunchBoss() { OnPunchBossEvent.Invoke(); }
    void OnFinishAttack() { OnFinishAttackEvent.Invoke(); }
};

} // namespace Animators
