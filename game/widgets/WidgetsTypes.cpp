/*
 * Enters four interface components in the engine's registry under fixed strings; renaming a class
 * in C++ does not change the name it is registered by.
 */
#include "game/widgets/WidgetsTypes.h"

#include "engine/core/Reflection.h"
#include "game/widgets/ActionToPlay.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/CanvasGroupBased.h"
#include "game/widgets/MyButton.h"

namespace game {

void RegisterWidgetsTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<UI::MyButton>("MyButton");
    registry.Register<UI::ActionToPlay>("ActionToPlay");
    registry.Register<UI::CanvasGroupBased>("CanvasGroupBased");
    registry.Register<UI::CanvasBasedWindow>("CanvasBasedWindow");
}

} // namespace game
