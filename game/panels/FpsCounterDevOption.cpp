/*
 * Mirrors the overlay's shown state in a flag that each press flips, pushes to the overlay and
 * turns into the button's label.
 */
#include "game/panels/FpsCounterDevOption.h"

#include "engine/core/Runtime.h"

namespace UI {

void FpsCounterDevOption::Init()
{
    _fpsCounter.Reset(engine::FindObjectOfType<FpsCounter>());
    // With no overlay found the flag keeps its false default, the label reads "Show FPS" and
    // ToggleVisibility returns early.
    if (_fpsCounter)
        _isVisibleFpsCounter = _fpsCounter->IsShow();
    RefreshText();
    _switchButton->OnClick += engine::Bind(this, &FpsCounterDevOption::ToggleVisibility);
}

void FpsCounterDevOption::OnDestroy()
{
    if (_switchButton)
        _switchButton->OnClick -= engine::Bind(this, &FpsCounterDevOption::ToggleVisibility);
}

void FpsCounterDevOption::ToggleVisibility()
{
    if (!_fpsCounter)
        return;
    _isVisibleFpsCounter = !_isVisibleFpsCounter;
    _fpsCounter->SetShow(_isVisibleFpsCounter);
    RefreshText();
}

void FpsCounterDevOption::RefreshText()
{
    _toggleText->SetText(_isVisibleFpsCounter ? HIDE_TEXT : SHOW_TEXT);
}

} // namespace UI
