#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/widgets/MyButton.h"

namespace UI {

// The vibration switch of the settings drop-down: flips the saved vibration setting, shows the on or off picture,
// and pulses once when vibration has just been turned on.
class VibroButton : public MyButton
{
public:
    static void Reflect(engine::Fields<VibroButton>& f)
    {
        f.Base<MyButton>()
            .Field("_targetImage", &VibroButton::_targetImage)
            .Field("_onImage", &VibroButton::_onImage)
            .Field("_offImage", &VibroButton::_offImage);
    }

    void Start() override;
    void ClickButton() override;
    // Shows the picture of the stored setting.
    void ChangeImage();

private:
    engine::Ref<engine::Image> _targetImage;
    engine::Sprite _onImage;
    engine::Sprite _offImage;
};

} // namespace UI
