#pragma once

#include "engine/ui/Label.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Shown when a level is won: "LEVEL n COMPLETED", the money the level earned and the Continue button.
class VictoryWindow : public CanvasBasedWindow
{
public:
    static void Reflect(engine::Fields<VictoryWindow>& f)
    {
        f.Base<CanvasBasedWindow>()
            .Field("_continueButton", &VictoryWindow::_continueButton)
            .Field("_completedLevelNumberText", &VictoryWindow::_completedLevelNumberText)
            .Field("_rewardText", &VictoryWindow::_rewardText);
    }

    void OnEnable() override;
    void OnDisable() override;
    // With a stored player level of 4 the text reads "LEVEL 3 COMPLETED".
    void Enable(bool value, float delay, float duration) override;

    MyButton& ContinueButton() const { return *_continueButton; }
    engine::Label& CompletedLevelNumberText() const { return *_completedLevelNumberText; }
    // Remembers the money balance as a level starts; the window shows what was gained since.
    void MarkLevelStart();
    int LevelReward() const;

private:
    void OnRewardedAvailabilityChanged(bool available);

    engine::Ref<MyButton> _continueButton;
    engine::Ref<engine::Label> _completedLevelNumberText;
    engine::Ref<engine::Label> _rewardText;
    int _moneyAtLevelStart = 0;
};

} // namespace UI
