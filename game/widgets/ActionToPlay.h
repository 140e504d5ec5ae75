#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace UI {

// The "tap to play" prompt: waits for the first tap, anywhere on the screen or, with blocked control, only on its
// own button.
class ActionToPlay : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<ActionToPlay>& f)
    {
        f.Field("_blockedControl", &ActionToPlay::_blockedControl).Field("_hideTime", &ActionToPlay::_hideTime);
    }

    // The player has tapped to play.
    engine::Event<> OnComplete;

    void Awake() override;
    void Update() override;

    // blockedControl: only the prompt's own button starts the game; hideTime: fade-out seconds.
    void Init(bool blockedControl, float hideTime);
    void ShowView();
    void HideView();
    // Waiting for the tap.
    bool IsWaiting() const { return _active; }
    // Fade of the prompt out of sight and back when a panel opens over it or closes, in seconds.
    static constexpr float SUSPEND_FADE = 0.2f;

    // While suspended (a panel is open over the game window) no press starts the run and a waiting prompt fades
    // out of sight; it comes back when the suspension ends.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return _suspended; }

private:
    void ClickButton();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;
    bool _blockedControl = false;
    float _hideTime = 0.5f;
    bool _active = false;
    bool _suspended = false;
};

} // namespace UI
