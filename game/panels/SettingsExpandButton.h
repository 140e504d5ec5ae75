#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/HideSettingsButton.h"
#include "game/widgets/MyButton.h"

namespace UI {

// The settings button of the game window: each click slides the settings drop-down out below it or back up.
// While open, its own touch rectangle reaches down over the panel, so a tap beside the switches closes it.
// Holding it down for five seconds in all writes "ShowMediationDebugger" to the log.
class SettingsExpandButton : public MyButton,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler
{
public:
    static constexpr float START_CLOSE_DELAY = 0.1f;
    static constexpr float DEBUGGER_HOLD_TIME = 5.0f;
    static constexpr const char* DEBUGGER_LOG_LINE = "ShowMediationDebugger";

    static void Reflect(engine::Fields<SettingsExpandButton>& f)
    {
        f.Base<MyButton>()
            .Field("_myRect", &SettingsExpandButton::_myRect)
            .Field("_expandRect", &SettingsExpandButton::_expandRect)
            .Field("_expandCanvas", &SettingsExpandButton::_expandCanvas)
            .Field("_settingsButton", &SettingsExpandButton::_settingsButton)
            .Field("_openDuration", &SettingsExpandButton::_openDuration);
    }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void ClickButton() override;

    void CloseSettings();
    // Opens (active) or closes the panel; force: at once instead of over _openDuration.
    void SwitchExpandMenu(bool active, bool force);
    // Whether the panel takes touches.
    void SetEnableClick(bool value);
    bool IsActivated() const { return _isActivated; }

    void HandlePointerDown(const engine::PointerEventData& data) override;
    void HandlePointerUp(const engine::PointerEventData& data) override;
    void HandlePointerExit(const engine::PointerEventData& data) override;

private:
    engine::Routine CloseAfterStart();
    float DownwardExtent() const { return -_myRect->OffsetMin().y; }
    float PanelHeight() const { return _expandRect->LocalRect().Size().y; }

    engine::Ref<engine::RectTransform> _myRect;
    engine::Ref<engine::RectTransform> _expandRect;
    engine::Ref<engine::CanvasGroup> _expandCanvas;
    engine::Ref<HideSettingsButton> _settingsButton;
    float _openDuration = 0.0f;
    bool _isActivated = false;
    float _holdTime = 0.0f;
    bool _isPressed = false;
    engine::Tween _tweenCanvas;
    engine::Tween _tweenBottom;
    // Our interface has no clipping, so the raised panel is also faded out rather than left over the button.
    engine::Tween _tweenAlpha;
};

} // namespace UI
