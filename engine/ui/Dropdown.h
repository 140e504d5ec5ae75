#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Label;

// A choice among text options. A click opens the list below the element, drawn above the rest of the interface;
// choosing an entry sets the value and closes it, a click anywhere else only closes it. The caption label shows
// the chosen option.
class Dropdown : public Behaviour, public IPointerClickHandler
{
public:
    static constexpr int LIST_SORT_ORDER = 30000;
    static void Reflect(Fields<Dropdown>& fields);

    // Raised with the new value when it changes.
    Event<int> OnValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    // Removes every option and resets the value to 0, without raising OnValueChanged.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void AddOption(std::string option);
    int Value() const { return _value; }
    // Clamped to the options; raises OnValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, enabled, on an active object, and allowed by the groups above it.
    bool IsInteractable() const;
    Label* CaptionText() const { return _captionText.Get(); }
    void SetCaptionText(Label* label);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The open list's object (its children are the entries, in option order), or null when closed.
    GameObject* ListObject() const { return _list.Get(); }
    // An entry of the open list was chosen; DropdownItem::BLOCKER closes the list without choosing.
    void Choose(int index);

    void HandlePointerClick(const PointerEventData& data) override;
    void Start() override;
    void OnDisable() override;

private:
    void RefreshShownValue();
    int Clamped(int value) const;
    GameObject& BuildList();
    void BuildEntry(GameObject& list, int index);
    void BuildBlocker();

    std::vector<std::string> _options;
    int _value = 0;
    bool _interactable = true;
    Ref<Label> _captionText;
    float _itemHeight = 60.0f;
    float _fontSize = 36.0f;
    Color _listColor = Color::White();
    Color _selectedColor{0.85f, 0.85f, 0.85f, 1.0f};
    Color _itemTextColor{0.15f, 0.15f, 0.15f, 1.0f};
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

} // namespace engine
