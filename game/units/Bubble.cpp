/*
 * Scales a text graphic between zero and its authored size with tweens.
 */
#include "game/units/Bubble.h"

#include "engine/tween/Tweens.h"

namespace Unit {

void Bubble::Awake()
{
    // Must be read before the next line zeroes the scale, or the bubble would later grow to zero.
    _defaultScale = _bubbleTransform->LocalScale();
    _bubbleTransform->SetLocalScale(glm::vec3(0.0f));
}

void Bubble::EnableBubble(bool enable, const std::string& text, float delay)
{
    if (!enable) {
        engine::Tweens::Scale(*_bubbleTransform, glm::vec3(0.0f), SCALE_DURATION);
        return;
    }
    _text->SetText(text);
    engine::Tweens::Scale(*_bubbleTransform, _defaultScale, SCALE_DURATION)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay);
}

} // namespace Unit
