/*
 * Enters the interface component classes in the shared ComponentRegistry, each under a text name,
 * in one call made at startup before the runtime is created.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PauseButtonArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TraceActive.h"

namespace engine {

// The ui module's component types.
void RegisterUiTypes()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // The class and its text are separate arguments that nothing here compares: renaming a class
    // leaves its text as it was, and a copied line needs both changed.
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Label>("Label");
    registry.Register<Button>("Button");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<DropdownItem>("DropdownItem");
    registry.Register<TraceActive>("TraceActive");
    registry.Register<FocusScope>("FocusScope");
    registry.Register<PauseButtonArea>("PauseButtonArea");
}

} // namespace engine
