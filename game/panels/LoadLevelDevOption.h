#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Dropdown.h"
#include "game/panels/DevOption.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Jumps to any level of the list: the drop-down names the levels, the confirmation button stores the chosen index
// as the level to build next and builds it.
class LoadLevelDevOption : public DevOption
{
public:
    static void Reflect(engine::Fields<LoadLevelDevOption>& f)
    {
        f.Base<DevOption>()
            .Field("_dropDown", &LoadLevelDevOption::_dropDown)
            .Field("_confirmationButton", &LoadLevelDevOption::_confirmationButton);
    }

    void Init() override;
    void UpdateFields() override;
    void OnDestroy() override;
    void LoadLevel();

private:
    void SelectLevel(int index) { _currentLevelIndex = index; }

    engine::Ref<engine::Dropdown> _dropDown;
    engine::Ref<MyButton> _confirmationButton;
    engine::Ref<engine::Component> _levelManagerController;
    int _currentLevelIndex = 0;
};

} // namespace UI
