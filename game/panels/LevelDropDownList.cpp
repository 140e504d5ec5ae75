/*
 * Fills the drop-down with template labels when the level flow uses templates, then forwards each
 * chosen index to the load button.
 */
#include "game/panels/LevelDropDownList.h"

#include "game/panels/IDevLevelLoader.h"

namespace UI {

void LevelDropDownList::Awake()
{
    _levelManagerController = IDevLevelLoader::Find();
    IDevLevelLoader* loader = IDevLevelLoader::From(_levelManagerController);
    if (loader && loader->UsesLevelTemplates()) {
        // Without a loader, or with levels that are scenes, the options already in the drop-down
        // stay.
        _levelDropdownList->ClearOptions();
        _levelDropdownList->AddOptions(IDevLevelLoader::TemplateLabels(loader->LevelTemplateCount()));
    }
    // Subscribed after filling, so replacing the options cannot reach SelectLevel through this
    // binding.
    _levelDropdownList->OnValueChanged += engine::Bind(this, &LevelDropDownList::SelectLevel);
}

void LevelDropDownList::OnDestroy()
{
    if (_levelDropdownList)
        _levelDropdownList->OnValueChanged -= engine::Bind(this, &LevelDropDownList::SelectLevel);
}

void LevelDropDownList::SelectLevel(int index)
{
    _devLoadLevelButton->Init(index);
}

} // namespace UI
