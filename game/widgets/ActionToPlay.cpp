/*
 * Arms a tap prompt and reports the tap through OnComplete. With blocked control the button's
 * click raises it; otherwise Update polls for a press outside the interface. Both paths need the
 * prompt active and not suspended, and OnComplete can repeat until HideView is called.
 */
#include "game/widgets/ActionToPlay.h"

#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/services/MyVibration.h"
#include "game/widgets/CanvasGroupExtension.h"

namespace UI {

void ActionToPlay::Awake()
{
    _canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
    _button.Reset(GetComponent<engine::Button>());
    _image.Reset(GetComponent<engine::Image>());
    _button->OnClick += engine::Bind(this, &ActionToPlay::ClickButton);
}

void ActionToPlay::Init(bool blockedControl, float hideTime)
{
    _blockedControl = blockedControl;
    _hideTime = hideTime;
    // Covers a call to Init before Awake has filled the references.
    if (!_button)
        _button.Reset(GetComponent<engine::Button>());
    _button->SetInteractable(blockedControl);
    if (!_image)
        _image.Reset(GetComponent<engine::Image>());
    // Without blocked control the image ignores raycasts, so the prompt does not itself count as
    // interface and swallow the tap Update waits for.
    _image->SetRaycastTarget(blockedControl);
}

void ActionToPlay::SetSuspended(bool suspended)
{
    if (suspended == _suspended)
        return;
    _suspended = suspended;
    if (!_active)
        return;
    if (suspended)
        Extensions::CanvasGroupExtension::Hide(*_canvasGroup, SUSPEND_FADE, 0.0f);
    else
        Extensions::CanvasGroupExtension::Show(*_canvasGroup, SUSPEND_FADE, 0.0f);
}

void ActionToPlay::ClickButton()
{
    if (!_active || _suspended)
        return;
    OnComplete.Invoke();
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
}

void ActionToPlay::Update()
{
    // A press on a button (restart, settings) belongs to that button, not to the run.
    if (_active && !_suspended && !_blockedControl && engine::Input::GetMouseButtonDown(0) &&
        !engine::EventSystem::IsPointerOverInterface())
        OnComplete.Invoke();
}

void ActionToPlay::ShowView()
{
    GetGameObject().SetActive(true);
    Extensions::CanvasGroupExtension::Show(*_canvasGroup, 0.0f, 0.0f);
    _active = true;
}

void ActionToPlay::HideView()
{
    // Cleared before the fade starts, so presses during the fade-out raise nothing.
    _active = false;
    // The fade's callback runs later, so it checks this reference in case the prompt is gone by
    // then.
    engine::Ref<ActionToPlay> self(this);
    Extensions::CanvasGroupExtension::Hide(*_canvasGroup, _hideTime, 0.0f, [self] {
        if (self)
            self->GetGameObject().SetActive(false);
    });
}

} // namespace UI
