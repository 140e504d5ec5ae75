#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Dropdown.h"
#include "game/panels/DevLoadLevelButton.h"

namespace UI {

// A drop-down of the level templates that tells a load button which one was chosen.
class LevelDropDownList : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<LevelDropDownList>& f)
    {
        f.Field("_devLoadLevelButton", &LevelDropDownList::_devLoadLevelButton)
            .Field("_levelDropdownList", &LevelDropDownList::_levelDropdownList);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    void SelectLevel(int index);

    engine::Ref<DevLoadLevelButton> _devLoadLevelButton;
    engine::Ref<engine::Dropdown> _levelDropdownList;
    engine::Ref<engine::Component> _levelManagerController;
};

} // namespace UI
