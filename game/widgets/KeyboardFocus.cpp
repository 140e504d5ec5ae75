/*
 * Fetches an object's focus scope, adding one only when it has none, so a repeated call changes
 * the modal flag and leaves the earlier first button when `first` is null.
 */
#include "game/widgets/KeyboardFocus.h"

#include "engine/core/GameObject.h"
#include "game/widgets/MyButton.h"

namespace UI {

engine::FocusScope& AddFocusScope(engine::GameObject& root, MyButton* first, bool modal)
{
    engine::FocusScope* scope = root.GetComponent<engine::FocusScope>();
    if (!scope)
        scope = &root.AddComponent<engine::FocusScope>();
    scope->SetModal(modal);
    if (first)
        scope->SetFirstSelected(first->GetComponent<engine::Button>());
    return *scope;
}

} // namespace UI
