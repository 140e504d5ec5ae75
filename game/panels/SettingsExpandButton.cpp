/*
 * Opens and closes a settings panel with three tweens run side by side: the panel's height, its
 * alpha and the lower edge of this button's own rectangle. ClickButton flips _isActivated and
 * animates, while CloseSettings clears it and closes in zero time. Both go through
 * SwitchExpandMenu, which replaces the tweens of the previous call. Apart from that, the pointer
 * handlers and Update time how long the button is held.
 */
#include "game/panels/SettingsExpandButton.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace UI {

void SettingsExpandButton::Awake()
{
    MyButton::Awake();
    _settingsButton->OnClick += engine::Bind(this, &SettingsExpandButton::CloseSettings);
    // Closed at start whatever the panel's layout in the scene.
    StartCoroutine(CloseAfterStart());
}

void SettingsExpandButton::OnDestroy()
{
    if (_settingsButton)
        _settingsButton->OnClick -= engine::Bind(this, &SettingsExpandButton::CloseSettings);
}

engine::Routine SettingsExpandButton::CloseAfterStart()
{
    co_await engine::WaitForSeconds{START_CLOSE_DELAY};
    CloseSettings();
}

void SettingsExpandButton::Update()
{
    if (!_isPressed)
        return;
    // Releasing the button doesn't clear the time, so holds add up: 2 seconds and later 3 more
    // reach the limit of 5.
    _holdTime += static_cast<float>(engine::Time::DeltaTime());
    if (_holdTime < DEBUGGER_HOLD_TIME)
        return;
    engine::Log::Info(DEBUGGER_LOG_LINE);
    _holdTime = 0.0f;
    // A finger that stays down stops counting here until the next pointer-down.
    _isPressed = false;
}

void SettingsExpandButton::ClickButton()
{
    if (!Interactable())
        return;
    MyButton::ClickButton();
    _isActivated = !_isActivated;
    SwitchExpandMenu(_isActivated, false);
}

void SettingsExpandButton::CloseSettings()
{
    _isActivated = false;
    SwitchExpandMenu(false, true);
}

void SettingsExpandButton::SwitchExpandMenu(bool active, bool force)
{
    const float duration = force ? 0.0f : _openDuration;
    // The old slide must not finish after a new one starts, or its OnComplete would set touches
    // for the old direction.
    _tweenCanvas.Kill();
    // The callbacks test this reference because OnDestroy leaves the tweens running.
    engine::Ref<SettingsExpandButton> self(this);
    _tweenCanvas = engine::Tweens::LocalMoveY(_expandCanvas->GetTransform(), active ? 0.0f : PanelHeight(), duration)
                       .SetEase(engine::Ease::OutExpo)
                       .OnComplete([self, active] {
                           if (self)
                               self->SetEnableClick(active);
                       });
    _tweenAlpha.Kill();
    _tweenAlpha = engine::Tweens::Fade(*_expandCanvas, active ? 1.0f : 0.0f, duration).SetEase(engine::Ease::OutExpo);

    _tweenBottom.Kill();
    engine::RectTransform& rect = *_myRect;
    // The tween works on a positive extent and the setter negates it: for a panel 300 high, x runs
    // from 0 to 300 and the lower offset from 0 to -300.
    _tweenBottom = engine::Tweens::To(
                       rect, [self] { return self ? self->DownwardExtent() : 0.0f; },
                       [self](float x) {
                           if (self)
                               self->_myRect->SetOffsetMin(glm::vec2(0.0f, -x));
                       },
                       active ? PanelHeight() : 0.0f, duration)
                       .SetEase(engine::Ease::OutExpo);
}

void SettingsExpandButton::SetEnableClick(bool value)
{
    _expandCanvas->SetInteractable(value);
    _expandCanvas->SetBlocksRaycasts(value);
}

void SettingsExpandButton::HandlePointerDown(const engine::PointerEventData&)
{
    _isPressed = true;
}

void SettingsExpandButton::HandlePointerUp(const engine::PointerEventData&)
{
    _isPressed = false;
}

void SettingsExpandButton::HandlePointerExit(const engine::PointerEventData&)
{
    _isPressed = false;
}

} // namespace UI
