#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Gameplay {

class TapBar;

// The tap bar's screen panel: shown when a contest starts, its filled image following the bar, faded out when the
// contest ends. Sits on the same object as the TapBar and lives as long as it.
class TapBarView : public engine::Behaviour
{
public:
    static constexpr float SHOW_DURATION = 0.15f;
    static constexpr float HIDE_DURATION = 0.2f;

    static void Reflect(engine::Fields<TapBarView>& f)
    {
        f.Field("_canvasGroup", &TapBarView::_canvasGroup)
            .Field("_fillingBarImage", &TapBarView::_fillingBarImage)
            .Field("_tapPrompt", &TapBarView::_tapPrompt)
            .Field("_pulsesPerSecond", &TapBarView::_pulsesPerSecond)
            .Field("_pulseScale", &TapBarView::_pulseScale);
    }

    // Subscribes to the bar on this object and hides the panel at once.
    void Awake() override;
    // While a contest runs the "TAP!" prompt beats, so that a player sees at once what the contest asks.
    void Update() override;

    // Fades the panel in, the image already at the start value.
    void ShowBar();
    // The image shows the bar value limited to 0..1.
    void SetFillingImage();

private:
    void HideBar();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _fillingBarImage;
    engine::Ref<TapBar> _tapBar;
    engine::Ref<engine::Transform> _tapPrompt;
    float _pulsesPerSecond = 2.5f;
    // The prompt's largest size, as a factor of its own.
    float _pulseScale = 1.25f;
    glm::vec3 _promptScale{1.0f};
    double _contestStart = 0.0;
};

} // namespace Gameplay
