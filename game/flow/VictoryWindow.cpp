#include "game/flow/VictoryWindow.h"

#include "game/flow/Statistics.h"
#include "game/maker/MyAdsManager.h"
#include "game/panels/ResourceHandler.h"

#include <fmt/format.h>

#include <algorithm>

namespace UI {

void VictoryWindow::OnEnable()
{
    Brackenfly::Scripts::MyAds::MyAdsManager::RewardedEnable(
        engine::Bind(this, &VictoryWindow::OnRewardedAvailabilityChanged));
}

void VictoryWindow::OnDisable()
{
    Brackenfly::Scripts::MyAds::MyAdsManager::RewardedDisable(
        engine::Bind(this, &VictoryWindow::OnRewardedAvailabilityChanged));
}

// The window has no rewarded offer of its own yet; it only listens.
void VictoryWindow::OnRewardedAvailabilityChanged(bool) {}

void VictoryWindow::MarkLevelStart()
{
    _moneyAtLevelStart = ResourceHandler::GetResourceCount(Enums::ResourceType::Money);
}

int VictoryWindow::LevelReward() const
{
    return std::max(0, ResourceHandler::GetResourceCount(Enums::ResourceType::Money) - _moneyAtLevelStart);
}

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
    if (engine::Label* reward = _rewardText.Get(); reward && value)
        reward->SetText(fmt::format("+{0}", LevelReward()));
}

} // namespace UI
