#pragma once

#include "engine/core/Reflection.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Builds the level template `_levelID` and stores the one after it as the level to build next.
class DevLoadLevelButton : public MyButton
{
public:
    static void Reflect(engine::Fields<DevLoadLevelButton>& f)
    {
        f.Base<MyButton>().Field("_levelID", &DevLoadLevelButton::_levelID);
    }

    void Awake() override;
    void ClickButton() override;
    void Init(int levelID) { _levelID = levelID; }
    int LevelID() const { return _levelID; }

private:
    int _levelID = 0;
    engine::Ref<engine::Component> _levelManagerController;
};

} // namespace UI
