#include "game/content/TapBarView.h"

#include "game/content/TapBar.h"
#include "game/widgets/CanvasGroupExtension.h"

namespace Gameplay {

void TapBarView::Awake()
{
    _tapBar.Reset(GetComponent<TapBar>());
    _tapBar->OnStartTapEvent += engine::Bind(this, &TapBarView::ShowBar);
    _tapBar->OnBarValueChangedEvent += engine::Bind(this, &TapBarView::SetFillingImage);
    _tapBar->OnTappingFailEvent += engine::Bind(this, &TapBarView::HideBar);
    _tapBar->OnTappingSuccessfulEvent += engine::Bind(this, &TapBarView::HideBar);
    Extensions::CanvasGroupExtension::Hide(*_canvasGroup, 0.0f, 0.0f);
}

void TapBarView::ShowBar()
{
    // The start value is not announced as a change, and the image may still show the last contest's end.
    SetFillingImage();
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
