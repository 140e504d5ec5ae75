/*
 * Builds a full-screen card from code: a canvas with a dimming layer, an icon, a title and a
 * pulsing plate that holds the call to action. LevelLook is an optional step before Build that
 * swaps the plate and title colours of a look for those of the current sky, leaving its texts and
 * icon alone. Build then creates the objects under the given parent and returns the root, which
 * the caller keeps to remove the card. No state is held between calls.
 */
#include "game/maker/CreativeEndCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brackenfly::Scripts::Creatives {

namespace {
// Sizes and positions below are in units of this portrait canvas. Measured from the centre, the
// icon covers 150 to 570, the title -85 to 85 and the plate -420 to -240, so none of them overlap;
// a change to one should keep those gaps.
constexpr glm::vec2 REFERENCE{1080.0f, 1920.0f};
constexpr glm::vec2 ICON_SIZE{420.0f, 420.0f};
constexpr float ICON_Y = 360.0f;
constexpr glm::vec2 TITLE_SIZE{1000.0f, 170.0f};
constexpr float TITLE_FONT = 130.0f;
constexpr glm::vec2 PLATE_SIZE{660.0f, 180.0f};
constexpr float PLATE_Y = -330.0f;
constexpr float ACTION_FONT = 96.0f;

// Places the object by its middle: with anchors and pivot all at one half, `position` is the
// offset from the parent's centre. The cast is valid only for objects made with a RectTransform,
// as Element makes them.
engine::RectTransform& Centred(engine::GameObject& object, glm::vec2 position, glm::vec2 size)
{
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::GameObject& Element(const std::string& name, engine::Transform& parent)
{
    return engine::GameObject::Create<engine::RectTransform>(name, &parent);
}

// Leaves the rect alone, so the caller sets the area in which the text is centred. The
// half-transparent shadow keeps the text readable over any colour behind it.
engine::Label& Text(engine::GameObject& object, const std::string& text, float size, engine::Color color)
{
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAlignment::Center);
    label.SetColor(color);
    label.SetShadowColor({0.0f, 0.0f, 0.0f, 0.5f});
    label.SetRaycastTarget(false);
    return label;
}

// A colour bright enough to carry white text: the hue kept, lifted towards full brightness.
engine::Color Lifted(engine::Color color)
{
    // The brightest channel is brought to 0.9, with at most a threefold lift: (0.1, 0.2, 0.45)
    // doubles to (0.2, 0.4, 0.9), while (0.05, 0.1, 0.2) would need 4.5 and stops at (0.15, 0.3,
    // 0.6). A channel above 0.9 is brought down instead. The floor of 1e-3 prevents a division by
    // zero, and black stays black.
    const float high = std::max({color.r, color.g, color.b, 1e-3f});
    const float lift = std::min(0.9f / high, 3.0f);
    return {std::min(color.r * lift, 1.0f), std::min(color.g * lift, 1.0f), std::min(color.b * lift, 1.0f), 1.0f};
}
} // namespace

EndCardLook CreativeEndCard::LevelLook(EndCardLook look)
{
    const std::shared_ptr<engine::Material> sky = engine::RenderSettings::SkyMaterial();
    if (!sky)
        return look;
    look.plate = Lifted(sky->GetColor("_TopColor"));
    look.titleColor = sky->GetColor("_HorizonColor");
    // The sky's alpha has no meaning for text, and a low one would make the title fade.
    look.titleColor.a = 1.0f;
    return look;
}

engine::GameObject& CreativeEndCard::Build(engine::Transform& parent, const EndCardLook& look)
{
    engine::GameObject& root = Element("EndCard", parent);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution(REFERENCE);
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetSortOrder(SORT_ORDER);

    engine::GameObject& dim = Element("Dim", root.GetTransform());
    auto& dimRect = static_cast<engine::RectTransform&>(dim.GetTransform());
    // Anchors from corner to corner with zero offsets make the layer follow the canvas at any
    // screen shape.
    dimRect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    dimRect.SetOffsetMin(glm::vec2(0.0f));
    dimRect.SetOffsetMax(glm::vec2(0.0f));
    auto& dimImage = dim.AddComponent<engine::Image>();
    dimImage.SetColor({0.0f, 0.0f, 0.0f, DIM_ALPHA});
    dimImage.SetRaycastTarget(true);

    std::string reason;
    // A missing icon costs only the icon; the rest of the card is still built and the reason is
    // logged.
    if (std::optional<engine::Sprite> icon = engine::Sprite::Find(look.icon, &reason)) {
        engine::GameObject& iconObject = Element("Icon", root.GetTransform());
        Centred(iconObject, {0.0f, ICON_Y}, ICON_SIZE);
        auto& image = iconObject.AddComponent<engine::Image>();
        image.SetSprite(*icon);
        image.SetRaycastTarget(false);
    } else {
        engine::Log::Warning("End card without its icon: {}", reason);
    }

    engine::GameObject& title = Element("Title", root.GetTransform());
    Centred(title, {0.0f, 0.0f}, TITLE_SIZE);
    Text(title, look.title, TITLE_FONT, look.titleColor);

    engine::GameObject& plate = Element("Action", root.GetTransform());
    Centred(plate, {0.0f, PLATE_Y}, PLATE_SIZE);
    auto& plateImage = plate.AddComponent<engine::Image>();
    plateImage.SetSprite(engine::Sprite::FromShape(engine::SpriteShape::RoundedRect));
    plateImage.SetColor(look.plate);
    plateImage.SetRaycastTarget(false);
    // The text is a child of the plate, so the pulse on the plate's transform scales both
    // together.
    engine::GameObject& action = Element("Label", plate.GetTransform());
    auto& actionRect = static_cast<engine::RectTransform&>(action.GetTransform());
    actionRect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    actionRect.SetOffsetMin(glm::vec2(0.0f));
    actionRect.SetOffsetMax(glm::vec2(0.0f));
    Text(action, look.action, ACTION_FONT, {1.0f, 1.0f, 1.0f, 1.0f});

    // Minus one loops without end, and Yoyo plays every second pass backwards, so the scale
    // returns smoothly instead of jumping back.
    engine::Tweens::Scale(plate.GetTransform(), PULSE_SCALE, PULSE_SECONDS)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
    return root;
}

} // namespace Brackenfly::Scripts::Creatives
