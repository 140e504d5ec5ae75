#include "game/content/TapBarView.h"

#include "game/content/TapBar.h"
#include "engine/core/Time.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <cmath>

namespace Gameplay {

void TapBarView::Awake()
{
    _tapBar.Reset(GetComponent<TapBar>());
    _tapBar->OnStartTapEvent += engine::Bind(this, &TapBarView::ShowBar);
    _tapBar->OnBarValueChangedEvent += engine::Bind(this, &TapBarView::SetFillingImage);
    _tapBar->OnTappingFailEvent += engine::Bind(this, &TapBarView::HideBar);
    _tapBar->OnTappingSuccessfulEvent += engine::Bind(this, &TapBarView::HideBar);
    Extensions::CanvasGroupExtension::Hide(*_canvasGroup, 0.0f, 0.0f);
    if (engine::Transform* prompt = _tapPrompt.Get())
        _promptScale = prompt->LocalScale();
}

void TapBarView::Update()
{
    engine::Transform* prompt = _tapPrompt.Get();
    if (!prompt || !_tapBar->IsStartTapping())
        return;
    // Real seconds: a finale may slow the game down, the beat stays.
    const double since = engine::Time::UnscaledTime() - _contestStart;
    const float beat = static_cast<float>(std::abs(std::sin(since * _pulsesPerSecond * 3.14159265358979)));
    prompt->SetLocalScale(_promptScale * (1.0f + (_pulseScale - 1.0f) * beat));
}

void TapBarView::ShowBar()
{
    // The start value is not announced as a change, and the image may still show the last contest's end.
    SetFillingImage();
    _contestStart = engine::Time::UnscaledTime();
    if (engine::Transform* prompt = _tapPrompt.Get())
        prompt->SetLocalScale(_promptScale);
    Extensions::CanvasGroupExtension::Show(*_canvasGroup, SHOW_DURATION, 0.0f);
}

void TapBarView::SetFillingImage()
{
    _fillingBarImage->SetFillAmount(_tapBar->CurrentBarValue());
}

void TapBarView::HideBar()
{
    Extensions::CanvasGroupExtension::Hide(*_canvasGroup, HIDE_DURATION, 0.0f);
}

} // namespace Gameplay
