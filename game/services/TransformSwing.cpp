/*
 * Bobs the local height with one yoyo tween that sets out from the rest height.
 */
#include "game/services/TransformSwing.h"

#include "engine/tween/Tweens.h"

namespace Common {

void TransformSwing::Reflect(engine::Fields<TransformSwing>& f)
{
    f.Field("_swingAmplitude", &TransformSwing::_swingAmplitude)
        .Field("_swingSpeed", &TransformSwing::_swingSpeed)
        .Field("_swingAtStart", &TransformSwing::_swingAtStart);
}

void TransformSwing::Start()
{
    // Must come before EnableSwing, which moves the object to this height; until Start runs the
    // field is 0.
    _defaultLocalPositionY = GetTransform().LocalPosition().y;
    if (_swingAtStart)
        EnableSwing(true);
}

void TransformSwing::OnDestroy()
{
    _swingTween.Kill();
}

void TransformSwing::EnableSwing(bool enable)
{
    _swingTween.Kill();
    // The tween sets out from the current height, so a restart in mid-swing would otherwise shift
    // one end of the bob.
    ResetPosition();
    if (!enable)
        return;
    // Speed-based, so _swingSpeed is not a duration: from rest at 0 to 0.25 at speed 0.25 takes
    // one second each way.
    _swingTween = engine::Tweens::LocalMoveY(GetTransform(), _swingAmplitude, _swingSpeed)
                      .SetSpeedBased()
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void TransformSwing::ResetPosition()
{
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    position.y = _defaultLocalPositionY;
    transform.SetLocalPosition(position);
}

} // namespace Common
