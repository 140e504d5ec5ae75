/*
 * Shows and hides the developer panel through its canvas group, and closes it when an option that
 * asks for this reports a change. Option handlers follow enable and disable, while the close
 * button stays connected from Awake to OnDestroy.
 */
#include "game/panels/DevPanelWindow.h"

#include "game/widgets/CanvasGroupExtension.h"

namespace UI {

void DevPanelWindow::Awake()
{
    _closeButton->OnClick += engine::Bind(this, &DevPanelWindow::DisableWindow);
    // EnableWindow, DisableWindow and IsShown dereference this, so none of them may run before
    // Awake.
    _canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
}

void DevPanelWindow::Start()
{
    DisableWindow();
}

void DevPanelWindow::OnEnable()
{
    for (const engine::Ref<DevOption>& option : _devOptions)
        if (option)
            option->OnPropertyChanged += engine::Bind(this, &DevPanelWindow::CheckOption);
}

void DevPanelWindow::OnDisable()
{
    for (const engine::Ref<DevOption>& option : _devOptions)
        if (option)
            option->OnPropertyChanged -= engine::Bind(this, &DevPanelWindow::CheckOption);
}

void DevPanelWindow::OnDestroy()
{
    // The button may already be gone when the window is destroyed.
    if (_closeButton)
        _closeButton->OnClick -= engine::Bind(this, &DevPanelWindow::DisableWindow);
}

void DevPanelWindow::EnableWindow()
{
    Extensions::CanvasGroupExtension::Show(*_canvasGroup, 0.0f, 0.0f);
}

void DevPanelWindow::DisableWindow()
{
    Extensions::CanvasGroupExtension::Hide(*_canvasGroup, 0.0f, 0.0f);
}

bool DevPanelWindow::IsShown() const
{
    return Extensions::CanvasGroupExtension::IsActive(*_canvasGroup);
}

void DevPanelWindow::CheckOption(DevOption& option)
{
    // Options without the flag leave the panel open for further changes.
    if (option.NeedToHideDevPanel())
        DisableWindow();
}

} // namespace UI
