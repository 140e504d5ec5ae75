#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"

#include <glm/vec3.hpp>

#include <string>

namespace Unit {

// A speech bubble above a character. It starts hidden (scale 0) and pops in to its authored scale with a text.
class Bubble : public engine::Behaviour
{
public:
    static constexpr float SCALE_DURATION = 0.5f;

    static void Reflect(engine::Fields<Bubble>& f)
    {
        f.Field("_bubbleTransform", &Bubble::_bubbleTransform).Field("_text", &Bubble::_text);
    }

    // Takes the authored scale of the bubble graphic, then hides it.
    void Awake() override;

    // Shown: sets the text and grows to the authored scale after `delay` seconds. Hidden: shrinks at once and
    // leaves the text. A running pop is not stopped by a new call.
    void EnableBubble(bool enable, const std::string& text = {}, float delay = 0.0f);

    const engine::Label* Text() const { return _text.Get(); }
    glm::vec3 DefaultScale() const { return _defaultScale; }

private:
    engine::Ref<engine::Transform> _bubbleTransform;
    engine::Ref<engine::Label> _text;
    glm::vec3 _defaultScale{1.0f};
};

} // namespace Unit
