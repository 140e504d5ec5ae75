#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

#include <vector>

namespace engine {

// The root of a panel or window whose buttons the keyboard focus can reach (FocusSystem). Each button belongs to
// its nearest scope, on its own object or above. A modal scope takes the left and right keys from steering while
// it is open; one that is not (a button beside the play area) takes only up, down and Enter.
class FocusScope : public Behaviour
{
public:
    static void Reflect(Fields<FocusScope>& fields);

    bool IsModal() const { return _modal; }
    void SetModal(bool modal) { _modal = modal; }
    // Where the focus starts when this scope becomes the topmost open one; when unset or not selectable, the first
    // selectable button in hierarchy order.
    Button* FirstSelected() const { return _firstSelected.Get(); }
    void SetFirstSelected(Button* button) { _firstSelected.Reset(button); }

    // On an active object with the component enabled, on an enabled canvas, and the groups above let input through.
    bool IsOpen() const;
    // The buttons of this scope the focus can rest on now, in hierarchy order: interactable, focusable, visible
    // (some alpha and a size on a screen canvas).
    void Selectables(std::vector<Button*>& out) const;
    bool IsSelectable(const Button& button) const;
    // The sort order of the canvas this scope is drawn with.
    int SortOrder() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(Transform& node, std::vector<Button*>& out) const;

    bool _modal = true;
    Ref<Button> _firstSelected;
};

} // namespace engine
