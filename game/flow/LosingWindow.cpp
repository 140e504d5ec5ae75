/*
 * Switches the restart button together with the window, after the base class call.
 */
#include "game/flow/LosingWindow.h"

namespace UI {

void LosingWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (value)
        _restartButton->Show(false);
    else
        _restartButton->Hide(false);
}

} // namespace UI
