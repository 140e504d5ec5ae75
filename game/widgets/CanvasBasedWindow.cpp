/*
 * Finds the window's canvas and group on waking if they are still unset, and passes applied states
 * on to listeners.
 */
#include "game/widgets/CanvasBasedWindow.h"

namespace UI {

void CanvasBasedWindow::Awake()
{
    if (!_canvas)
        _canvas.Reset(GetComponent<engine::Canvas>());
    if (!HasGroup())
        SetGroup(GetComponent<engine::CanvasGroup>());
}

void CanvasBasedWindow::OnApplied(bool value)
{
    if (!OnEnabled.Empty())
        OnEnabled.Invoke(value);
}

} // namespace UI
