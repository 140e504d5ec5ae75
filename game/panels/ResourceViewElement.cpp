/*
 * Keeps one displayed count and shows it through a label, an icon and the object's active state.
 * Init stores the data, sets the sprite and copies the handler's count; after that the add,
 * subtract and set calls change only the local copy, and UpdateResourceCount reads the handler
 * again. These paths all end in RefreshText, which writes the label and then settles visibility.
 */
#include "game/panels/ResourceViewElement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/panels/ResourceHandler.h"

#include <string>

namespace UI {

void ResourceViewElement::Reflect(engine::Fields<ResourceViewElement>& f)
{
    f.Field("_resourceCountText", &ResourceViewElement::_resourceCountText)
        .Field("_resourceIcon", &ResourceViewElement::_resourceIcon)
        .Field("_autoHide", &ResourceViewElement::_autoHide);
}

void ResourceViewElement::Init(ResourceData& resourceData, bool autoHide)
{
    _resourceData.Reset(&resourceData);
    _autoHide = autoHide;
    if (engine::Image* icon = _resourceIcon.Get())
        icon->SetSprite(resourceData.ResourceIcon());
    _currentResourceCount = ResourceHandler::GetResourceCount(resourceData.Type());
    RefreshText();
}

Enums::ResourceType ResourceViewElement::Type() const
{
    return _resourceData->Type();
}

glm::vec3 ResourceViewElement::ResourceIconPosition() const
{
    // Falls back to the element's own position when no icon is set, so callers get a point either
    // way.
    return _resourceIcon ? _resourceIcon->GetTransform().Position() : GetTransform().Position();
}

void ResourceViewElement::RefreshText()
{
    if (engine::Label* text = _resourceCountText.Get())
        text->SetText(std::to_string(_currentResourceCount));
    // Visibility depends on the count, so it is settled after each change: with _autoHide set,
    // going from 5 to 0 deactivates the object.
    ApplyVisibility();
}

void ResourceViewElement::ScaleIcon()
{
    engine::Image* icon = _resourceIcon.Get();
    if (!icon)
        return;
    engine::Transform& iconTransform = icon->GetTransform();
    // Ends a pulse still running, so that quick repeated calls don't leave two sequences driving
    // the same scale.
    engine::Tweens::Kill(iconTransform);
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(iconTransform, PULSE_SCALE, PULSE_UP_DURATION).SetEase(engine::Ease::OutQuint))
        .Append(engine::Tweens::Scale(iconTransform, 1.0f, PULSE_DOWN_DURATION))
        .SetTarget(iconTransform);
}

void ResourceViewElement::AddResource(int value)
{
    _currentResourceCount = ResourceHandler::SaturatedSum(_currentResourceCount, value);
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SubtractResource(int value)
{
    _currentResourceCount -= value;
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SetResourceCount(int value)
{
    _currentResourceCount = value;
    RefreshText();
}

void ResourceViewElement::UpdateResourceCount()
{
    // Without data the count is left as it is and only redrawn.
    if (_resourceData)
        _currentResourceCount = ResourceHandler::GetResourceCount(_resourceData->Type());
    RefreshText();
}

void ResourceViewElement::SetCanvasShow(bool force)
{
    GetGameObject().SetActive(force || !_autoHide || _currentResourceCount > 0);
}

void ResourceViewElement::ApplyVisibility()
{
    SetCanvasShow(false);
}

} // namespace UI
