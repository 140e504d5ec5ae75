#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec3.hpp>

#include <string>

namespace Unit {

// A speech bubble above a character. It starts hidden (scale 0) and pops in to its authored scale with a text.
// While shown it stands beside the head as the main camera sees it, inside the screen, shrunk when the screen
// is too narrow for it.
class Bubble : public engine::Behaviour
{
public:
    static constexpr float SCALE_DURATION = 0.5f;
    // Room kept free at the screen's edges, as a share of its width.
    static constexpr float SCREEN_MARGIN = 0.03f;
    // The pop's overshoot, so that the growing bubble fits too.
    static constexpr float OVERSHOOT = 1.15f;
    // The tail keeps this share of the bubble's width from either end, clear of the rounded corners.
    static constexpr float TAIL_INSET = 0.12f;

    static void Reflect(engine::Fields<Bubble>& f)
    {
        f.Field("_bubbleTransform", &Bubble::_bubbleTransform)
            .Field("_text", &Bubble::_text)
            .Field("_tail", &Bubble::_tail)
            .Field("_headHeight", &Bubble::_headHeight);
    }

    // Takes the authored scale of the bubble graphic, then hides it.
    void Awake() override;

    // Shown: sets the text and grows to the authored scale after `delay` seconds. Hidden: shrinks at once and
    // leaves the text. A running pop is not stopped by a new call.
    void EnableBubble(bool enable, const std::string& text = {}, float delay = 0.0f);

    void OnDestroy() override;
    // Moves the shown bubble beside the head and into the screen, from its authored place, its tail toward the
    // head.
    void Place();
    const engine::RectTransform* Tail() const { return _tail.Get(); }

    const engine::Label* Text() const { return _text.Get(); }
    const engine::RectTransform* Graphic() const
    {
        return dynamic_cast<const engine::RectTransform*>(_bubbleTransform.Get());
    }
    glm::vec3 DefaultScale() const { return _defaultScale; }
    // A character drawn `growth` times its authored size: the head, and the bubble's place over it, rise with it.
    void SetCharacterGrowth(float growth);

private:
    void PointTail(float towardHead, float width);

    engine::Ref<engine::Transform> _bubbleTransform;
    engine::Ref<engine::Label> _text;
    // The point under the bubble; it turns toward the head.
    engine::Ref<engine::RectTransform> _tail;
    glm::vec3 _defaultScale{1.0f};
    // The top of the head above the character's origin, in the character's units.
    float _headHeight = 1.8f;
    glm::vec3 _authoredPosition{0.0f};
    glm::vec3 _authoredScale{1.0f};
    float _growth = 1.0f;
};

} // namespace Unit
