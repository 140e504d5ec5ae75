#include "game/units/Bubble.h"

#include "engine/tween/Tweens.h"

namespace Unit {

void Bubble::Reflect(engine::Fields<Bubble>& f)
{
    f.Field("_bubbleTransform", &Bubble::_bubbleTransform).Field("_text", &Bubble::_text);
}

void Bubble::Awake()
{
    _defaultScale = _bubbleTransform->LocalScale();
    _bubbleTransform->SetLocalScale(glm::vec3(0.0f));
}

void Bubble::EnableBubble(bool enable, const std::string& text, float delay)
{
    engine::Transform& graphic = *_bubbleTransform;
    if (!enable) {
        engine::Tweens::Scale(graphic, glm::vec3(0.0f), HIDE_DURATION);
        return;
    }
    if (engine::Label* label = _text.Get())
        label->SetText(text);
    engine::Tweens::Scale(graphic, _defaultScale, SHOW_DURATION).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

} // namespace Unit
