#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"

#include <glm/vec3.hpp>

#include <string>

namespace Unit {

// A speech bubble above a character: hidden (scale 0) from creation, popped in by scale with a text.
class Bubble : public engine::Behaviour
{
public:
    static constexpr float SHOW_DURATION = 0.5f;
    static constexpr float HIDE_DURATION = 0.5f;

    static void Reflect(engine::Fields<Bubble>& f);

    // Takes the authored scale of the graphic, then hides it.
    void Awake() override;

    // Shown: the text is set at once and the graphic grows back to its authored scale after `delay` seconds.
    // Hidden: the graphic shrinks to nothing without delay; the text stays.
    void EnableBubble(bool enable, const std::string& text, float delay);

    const engine::Label* Text() const { return _text.Get(); }
    glm::vec3 DefaultScale() const { return _defaultScale; }

private:
    engine::Ref<engine::Transform> _bubbleTransform;
    engine::Ref<engine::Label> _text;
    glm::vec3 _defaultScale{1.0f};
};

} // namespace Unit
