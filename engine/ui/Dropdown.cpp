/*
 * Builds a temporary list of entries when opened and destroys it when closed. Show creates a
 * full-screen blocker and then the list, each with its own high-sorted canvas; entries and blocker
 * carry a DropdownItem initialised with this dropdown and an index, which Choose interprets. _list
 * doubles as the open flag through IsExpanded. Changes to the value or options go through
 * RefreshShownValue to keep the caption in step.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float TEXT_PADDING = 20.0f;

RectTransform& Stretch(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchored, glm::vec2 sizeDelta)
{
    // Unchecked cast: the object must have been created with a RectTransform, as every caller here
    // does.
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

void Close(Ref<GameObject>& object)
{
    if (GameObject* target = object.Get()) {
        // Deactivating hides the object at once, whenever the destruction itself takes effect.
        target->SetActive(false);
        Object::Destroy(target);
    }
    // Clearing the reference makes IsExpanded false immediately after _list is closed.
    object.Reset();
}
} // namespace

void Dropdown::Reflect(Fields<Dropdown>& fields)
{
    fields.Field("_options", &Dropdown::_options)
        .Field("_value", &Dropdown::_value)
        .Field("_interactable", &Dropdown::_interactable)
        .Field("_captionText", &Dropdown::_captionText)
        .Field("_itemHeight", &Dropdown::_itemHeight)
        .Field("_fontSize", &Dropdown::_fontSize)
        .Field("_listColor", &Dropdown::_listColor)
        .Field("_selectedColor", &Dropdown::_selectedColor)
        .Field("_itemTextColor", &Dropdown::_itemTextColor);
}

int Dropdown::Clamped(int value) const
{
    // std::clamp needs its upper bound to be at least the lower, and with no options it would be
    // -1.
    if (_options.empty())
        return 0;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::ClearOptions()
{
    // An open list would still offer the options about to be removed.
    Hide();
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options)
{
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOption(std::string option)
{
    _options.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::SetValue(int value)
{
    const int next = Clamped(value);
    // Compared after clamping: with three options, 7 becomes 2, and no event is raised if the
    // value was already 2.
    if (next == _value)
        return;
    _value = next;
    RefreshShownValue();
    // Raised last, so listeners see the new value and caption.
    OnValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    _value = Clamped(value);
    RefreshShownValue();
}

bool Dropdown::IsInteractable() const
{
    return _interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(GetGameObject()).interactable;
}

void Dropdown::SetCaptionText(Label* label)
{
    _captionText.Reset(label);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    Label* caption = _captionText.Get();
    if (!caption)
        return;
    // The value is 0 even when there are no options, so the index is checked and the caption left
    // blank.
    const bool valid = _value >= 0 && _value < static_cast<int>(_options.size());
    caption->SetText(valid ? _options[static_cast<size_t>(_value)] : std::string());
}

void Dropdown::Start()
{
    // Brings a value set through the reflected field into range, without raising the event.
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::OnDisable()
{
    // The blocker sits under the root canvas, not under this object, so it would stay and catch
    // clicks if it were not closed here.
    Hide();
}

void Dropdown::HandlePointerClick(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Choose(int index)
{
    // Closed before the value is set, so a listener finds the dropdown collapsed and may open it
    // again.
    Hide();
    if (index != DropdownItem::BLOCKER)
        SetValue(index);
}

void Dropdown::Show()
{
    if (IsExpanded() || !IsInteractable() || !dynamic_cast<RectTransform*>(&GetTransform()))
        return;
    BuildBlocker();
    _list.Reset(&BuildList());
}

void Dropdown::Hide()
{
    Close(_list);
    Close(_blocker);
}

// Below the element, as wide as it, one entry per option; its own canvas sorts it above everything else.
GameObject& Dropdown::BuildList()
{
    GameObject& list = GameObject::Create<RectTransform>("Dropdown List", &GetTransform());
    Canvas& canvas = list.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortOrder(LIST_SORT_ORDER);
    const float height = _itemHeight * static_cast<float>(_options.size());
    // Anchored along the element's bottom edge with the pivot at the list's top, so it hangs
    // downwards. Five options of height 60 make it 300 tall.
    Stretch(list, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, glm::vec2(0.0f), {0.0f, height});
    list.AddComponent<Image>().SetColor(_listColor);
    for (size_t i = 0; i < _options.size(); ++i)
        BuildEntry(list, static_cast<int>(i));
    return list;
}

void Dropdown::BuildEntry(GameObject& list, int index)
{
    const std::string& option = _options[static_cast<size_t>(index)];
    GameObject& entry = GameObject::Create<RectTransform>("Item " + std::to_string(index) + ": " + option,
                                                          &list.GetTransform());
    // Each entry hangs from the list's top by its index: with height 60, entry 2 starts at -120
    // and ends at -180.
    Stretch(entry, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -_itemHeight * static_cast<float>(index)},
            {0.0f, _itemHeight});
    entry.AddComponent<Image>().SetColor(index == _value ? _selectedColor : _listColor);
    entry.AddComponent<DropdownItem>().Init(*this, index);
    GameObject& text = GameObject::Create<RectTransform>("Label", &entry.GetTransform());
    // Fully stretched, a size delta of -40 leaves 20 units on either side.
    Stretch(text, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), {-2.0f * TEXT_PADDING, 0.0f});
    Label& label = text.AddComponent<Label>();
    // Lets the pointer reach the entry's image behind the text, on the object that holds the
    // DropdownItem.
    label.SetRaycastTarget(false);
    label.SetFontSize(_fontSize);
    label.SetColor(_itemTextColor);
    label.SetAlignment(TextAlignment::Left);
    label.SetWrapping(false);
    label.SetText(option);
}

// A clear full-screen catch just under the list, so a click elsewhere closes the list instead of reaching below.
void Dropdown::BuildBlocker()
{
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    RectTransform* root = canvas ? canvas->RootCanvas().Rect() : nullptr;
    if (!root)
        return;
    // Parented to the root canvas so that stretching covers the whole root rectangle rather than
    // just the dropdown.
    GameObject& blocker = GameObject::Create<RectTransform>("Blocker", root);
    Canvas& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.SetOverrideSorting(true);
    // One below the list: 29999 covers canvases with lower orders while entries at 30000 stay
    // clickable.
    blockerCanvas.SetSortOrder(LIST_SORT_ORDER - 1);
    Stretch(blocker, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
    blocker.AddComponent<Image>().SetColor(Color::Clear());
    blocker.AddComponent<DropdownItem>().Init(*this, DropdownItem::BLOCKER);
    _blocker.Reset(&blocker);
}

} // namespace engine
