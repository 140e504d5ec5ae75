/*
 * Writes the share of the level reached as a whole percentage and a bar fill, but only while the
 * window is being shown, so the share has to be set before Enable.
 */
#include "game/flow/LosingWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace UI {

void LosingWindow::SetProgressReached(float progress)
{
    // NaN or an infinite value becomes 0, because clamp alone would let NaN through; 1.3 becomes
    // 1.
    _progressReached = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
}

void LosingWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (value)
        _restartButton->Show(false);
    else
        _restartButton->Hide(false);
    if (!value || !IsEnabled())
        return;
    // Rounded down, so that a loss a step before the end never reads as 100%.
    const int percent = static_cast<int>(std::floor(_progressReached * 100.0f));
    if (engine::Label* text = _progressText.Get())
        text->SetText(fmt::format("{}% OF THE WAY", percent));
    if (engine::Image* image = _progressImage.Get())
        image->SetFillAmount(_progressReached);
}

} // namespace UI
