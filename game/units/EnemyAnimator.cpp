/*
 * Turns attack and death requests into state machine calls.
 */
#include "game/units/EnemyAnimator.h"

namespace Animators {

void EnemyAnimator::PlayAttack()
{
    StateMachine().SetTrigger(AttackId());
}

void EnemyAnimator::PlayDie()
{
    StateMachine().SetEnabled(false);
}

} // namespace Animators
