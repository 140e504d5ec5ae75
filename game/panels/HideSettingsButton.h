#pragma once

#include "game/widgets/MyButton.h"

namespace UI {

// The close button of the settings drop-down; the settings button listens to its OnClick.
class HideSettingsButton : public MyButton
{
public:
    static void Reflect(engine::Fields<HideSettingsButton>& f) { f.Base<MyButton>(); }
};

} // namespace UI
