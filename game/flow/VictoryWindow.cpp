#include "game/flow/VictoryWindow.h"

#include "game/flow/Statistics.h"

#include <fmt/format.h>

namespace UI {

// Placeholder for the rewarded-advertising availability listener: the advertising hooks do not exist yet, so
// nothing registers or calls it.
void VictoryWindow::OnEnable() {}
void VictoryWindow::OnDisable() {}
void VictoryWindow::OnRewardedAvailabilityChanged(bool) {}

void VictoryWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (value)
        _continueButton->Show(false);
    else
        _continueButton->Hide(false);
    if (!IsEnabled())
        return;
    // The manager has already advanced "Level" when a win is shown, so this names the level just won.
    _completedLevelNumberText->SetText(
        fmt::format("LEVEL {0} COMPLETED", Infrastructure::Statistics::PlayerLevel() - 1));
}

} // namespace UI
