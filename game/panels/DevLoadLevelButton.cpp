/*
 * Loads a chosen level template on a click, after checking the loader and the index.
 */
#include "game/panels/DevLoadLevelButton.h"

#include "engine/platform/Prefs.h"
#include "game/panels/IDevLevelLoader.h"

namespace UI {

void DevLoadLevelButton::Awake()
{
    MyButton::Awake();
    _levelManagerController = IDevLevelLoader::Find();
}

void DevLoadLevelButton::ClickButton()
{
    if (!Interactable())
        return;
    MyButton::ClickButton();
    IDevLevelLoader* loader = IDevLevelLoader::From(_levelManagerController);
    // A negative or too large index does nothing beyond the normal click.
    if (!loader || !loader->UsesLevelTemplates() || _levelID < 0 || _levelID >= loader->LevelTemplateCount())
        return;
    // Stored before loading: with _levelID 4, CurrentLevelNumber becomes 5 while template 4 is
    // built.
    engine::Prefs::SetInt("CurrentLevelNumber", _levelID + 1);
    engine::Prefs::Save();
    loader->LoadLevelAt(_levelID);
}

} // namespace UI
