/*
 * Translates player actions into state machine parameters and blends a separate punch layer. A
 * punch fades that layer in and fires the trigger; the relay's finish event, bound in Awake, leads
 * to StopAttack, which fades it out again. Awake must run first, because it looks up the layer
 * index the weight methods use.
 */
#include "game/units/PlayerAnimator.h"

#include "engine/tween/Tweens.h"
#include "game/units/AnimationEventHandler.h"

namespace Animators {

int PlayerAnimator::DieId()
{
    // Hashed once, at the first call, then reused.
    static const int id = engine::Animator::StringToHash("Die");
    return id;
}

int PlayerAnimator::LeftPunchId()
{
    static const int id = engine::Animator::StringToHash("LeftPunch");
    return id;
}

int PlayerAnimator::BossAttackId()
{
    static const int id = engine::Animator::StringToHash("BossAttack");
    return id;
}

void PlayerAnimator::Awake()
{
    BaseAnimator::Awake();
    if (AnimationEventHandler* relay = GetAnimationEventHandler())
        relay->OnFinishAttackEvent += engine::Bind(this, &PlayerAnimator::StopAttack);
    _attackLayerIndex = StateMachine().GetLayerIndex(ATTACK_LAYER);
}

void PlayerAnimator::OnDestroy()
{
    // Unbinds so the relay does not call a destroyed animator.
    if (AnimationEventHandler* relay = GetAnimationEventHandler())
        relay->OnFinishAttackEvent -= engine::Bind(this, &PlayerAnimator::StopAttack);
}

void PlayerAnimator::PlayIdle()
{
    StateMachine().SetBool(BossAttackId(), false);
    StateMachine().SetBool(RunId(), false);
}

void PlayerAnimator::PlayWin()
{
    StateMachine().SetBool(BossAttackId(), false);
    BaseAnimator::PlayWin();
}

void PlayerAnimator::PlayAttack()
{
    FadeAttackLayer(1.0f);
    StateMachine().SetTrigger(AttackId());
}

void PlayerAnimator::PlayAttack(bool leftPunch)
{
    // Set before the trigger, so the fist is already chosen when the punch starts.
    StateMachine().SetBool(LeftPunchId(), leftPunch);
    PlayAttack();
}

void PlayerAnimator::PlayDie()
{
    StateMachine().SetTrigger(DieId());
}

void PlayerAnimator::StopAttack()
{
    FadeAttackLayer(0.0f);
}

void PlayerAnimator::StartBossAttack()
{
    StateMachine().SetBool(RunId(), false);
    StateMachine().SetBool(BossAttackId(), true);
}

float PlayerAnimator::AttackLayerWeight() const
{
    return StateMachine().GetLayerWeight(_attackLayerIndex);
}

void PlayerAnimator::SetAttackLayerWeight(float weight)
{
    StateMachine().SetLayerWeight(_attackLayerIndex, weight);
}

void PlayerAnimator::FadeAttackLayer(float to)
{
    // The getter supplies the current weight, so a punch during a fade-out at 0.4 rises from there
    // without a jump.
    engine::Tweens::To(
        *this, [this] { return AttackLayerWeight(); }, [this](float weight) { SetAttackLayerWeight(weight); }, to,
        _layerTransitionTime);
}

} // namespace Animators
