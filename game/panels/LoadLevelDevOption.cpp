/*
 * Turns a drop-down choice into a stored level index and an immediate load. Init finds the loader
 * and subscribes, UpdateFields refills the list, and LoadLevel acts on the index last reported by
 * the drop-down.
 */
#include "game/panels/LoadLevelDevOption.h"

#include "engine/platform/Prefs.h"
#include "game/panels/IDevLevelLoader.h"

namespace UI {

namespace {
constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
} // namespace

void LoadLevelDevOption::Init()
{
    _levelManagerController = IDevLevelLoader::Find();
    _dropDown->OnValueChanged += engine::Bind(this, &LoadLevelDevOption::SelectLevel);
    _confirmationButton->OnClick += engine::Bind(this, &LoadLevelDevOption::LoadLevel);
}

void LoadLevelDevOption::OnDestroy()
{
    if (_dropDown)
        _dropDown->OnValueChanged -= engine::Bind(this, &LoadLevelDevOption::SelectLevel);
    if (_confirmationButton)
        _confirmationButton->OnClick -= engine::Bind(this, &LoadLevelDevOption::LoadLevel);
}

void LoadLevelDevOption::UpdateFields()
{
    _dropDown->ClearOptions();
    // Reset along with the list, since an index chosen from a longer earlier list could lie past
    // the new end.
    _currentLevelIndex = 0;
    IDevLevelLoader* loader = IDevLevelLoader::From(_levelManagerController);
    if (!loader)
        return;
    // Both branches add entries in level order, so a position in the list doubles as the level
    // index.
    if (loader->UsesLevelTemplates())
        _dropDown->AddOptions(IDevLevelLoader::TemplateLabels(loader->LevelTemplateCount()));
    else
        _dropDown->AddOptions(loader->LevelScenePaths());
}

void LoadLevelDevOption::LoadLevel()
{
    ChangeProperty();
    IDevLevelLoader* loader = IDevLevelLoader::From(_levelManagerController);
    // An empty list has no level to build; storing its index would break the next start.
    if (!loader || _currentLevelIndex < 0 || _currentLevelIndex >= static_cast<int>(_dropDown->Options().size()))
        return;
    // With three options only 0, 1 and 2 get here. LoadLevelAt leaves the stored index alone, so
    // it has to be written separately.
    engine::Prefs::SetInt(CURRENT_LEVEL_NUMBER, _currentLevelIndex);
    engine::Prefs::Save();
    loader->LoadLevelAt(_currentLevelIndex);
}

} // namespace UI
