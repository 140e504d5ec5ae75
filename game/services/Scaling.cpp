/*
 * Holds one looping scale tween, started in Awake, replaced by each Scale call and killed with the
 * component.
 */
#include "game/services/Scaling.h"

#include "engine/tween/Tweens.h"

namespace Common {

void Scaling::Reflect(engine::Fields<Scaling>& f)
{
    f.Field("_scalingRatio", &Scaling::_scalingRatio).Field("_scalingTime", &Scaling::_scalingTime);
}

void Scaling::Awake()
{
    Scale();
}

void Scaling::OnDestroy()
{
    _scalingTween.Kill();
}

void Scaling::Scale()
{
    // Ends the earlier pulse first, so that two tweens do not drive the same scale.
    _scalingTween.Kill();
    _scalingTween =
        engine::Tweens::Scale(GetTransform(), _scalingRatio, _scalingTime).SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace Common
