#include "game/units/Bubble.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/widgets/ScreenRects.h"

#include <algorithm>

namespace Unit {

void Bubble::Awake()
{
    _defaultScale = _bubbleTransform->LocalScale();
    _authoredPosition = GetTransform().LocalPosition();
    _authoredScale = GetTransform().LocalScale();
    engine::Renderer::OnCamerasPlaced += engine::Bind(this, &Bubble::Place);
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

void Bubble::SetCharacterGrowth(float growth)
{
    const float authoredHead = _headHeight / _growth;
    _authoredPosition.y += authoredHead * (growth - _growth);
    _headHeight = authoredHead * growth;
    _growth = growth;
}

void Bubble::OnDestroy()
{
    engine::Renderer::OnCamerasPlaced -= engine::Bind(this, &Bubble::Place);
}

void Bubble::Place()
{
    engine::Transform& root = GetTransform();
    root.SetLocalPosition(_authoredPosition);
    root.SetLocalScale(_authoredScale);
    const engine::Camera* camera = engine::Camera::Main();
    const auto* graphic = dynamic_cast<const engine::RectTransform*>(_bubbleTransform.Get());
    if (!camera || !graphic || _defaultScale.x <= 0.0f)
        return;
    const float grown = _bubbleTransform->LocalScale().x / _defaultScale.x;
    const std::optional<engine::Rect> drawn = UI::ProjectedRect(*graphic, *camera);
    if (grown < 0.01f || !drawn)
        return;
    const glm::vec3 anchor = camera->WorldToScreenPoint(root.Position());
    const engine::Transform* character = root.Parent();
    const glm::vec3 headWorld =
        character ? character->TransformPoint(glm::vec3(0, _headHeight, 0)) : root.Position();
    const glm::vec3 head = camera->WorldToScreenPoint(headWorld);
    if (anchor.z <= camera->NearClipPlane() || head.z <= camera->NearClipPlane())
        return;

    const engine::Rect screen = UI::ScreenBounds(SCREEN_MARGIN * static_cast<float>(engine::Screen::Width()));
    glm::vec2 size = drawn->Size() / grown * OVERSHOOT;
    const float shrink = std::min({1.0f, screen.Width() / size.x, screen.Height() * 0.25f / size.y});
    size *= shrink;
    root.SetLocalScale(_authoredScale * shrink);
    const glm::vec2 half = size * 0.5f;
    const float headHalf = glm::length(glm::vec2(camera->WorldToScreenPoint(
                                           headWorld + camera->GetTransform().Right() * 0.35f)) -
                                       glm::vec2(head));

    // Beside the head on the side with more room, its lower edge level with the top of the head.
    const float side = head.x < screen.Center().x ? 1.0f : -1.0f;
    glm::vec2 center(head.x + side * (headHalf + half.x), head.y + half.y);
    const auto clampInto = [&] {
        center = glm::clamp(center, screen.min + half, glm::max(screen.min + half, screen.max - half));
    };
    clampInto();
    // Pushed back over the head by the screen's edge: lift it clear of the head instead.
    if (std::abs(center.x - head.x) < half.x + headHalf) {
        center.y = std::max(center.y, head.y + headHalf + half.y);
        clampInto();
    }
    root.SetPosition(camera->ScreenToWorldPoint(glm::vec3(center, anchor.z)));
    PointTail(head.x - center.x, size.x);
    // The drawn rectangle need not sit centred on the bubble's own point (its pivot, a canvas not yet turned to a
    // moving camera): whatever of it still leaves the screen moves it back once more.
    if (const std::optional<engine::Rect> placed = UI::ProjectedRect(*graphic, *camera)) {
        const glm::vec2 overflow = glm::max(screen.min - placed->min, glm::vec2(0.0f)) -
                                   glm::max(placed->max - screen.max, glm::vec2(0.0f));
        if (overflow != glm::vec2(0.0f)) {
            root.SetPosition(camera->ScreenToWorldPoint(glm::vec3(center + overflow, anchor.z)));
            PointTail(head.x - center.x - overflow.x, size.x);
        }
    }
}

// `towardHead` is the head's offset from the bubble's middle across the screen, `width` the bubble's drawn width.
void Bubble::PointTail(float towardHead, float width)
{
    engine::RectTransform* tail = _tail.Get();
    const auto* graphic = dynamic_cast<const engine::RectTransform*>(_bubbleTransform.Get());
    if (!tail || !graphic || width <= 0.0f)
        return;
    const float room = 0.5f - TAIL_INSET;
    const float share = std::clamp(towardHead / width, -room, room);
    tail->SetAnchoredPosition(glm::vec2(share * graphic->SizeDelta().x, tail->AnchoredPosition().y));
}

} // namespace Unit
