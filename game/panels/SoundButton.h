#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/widgets/MyButton.h"

namespace UI {

// The sound switch of the settings drop-down, beside the vibration switch: flips the saved sound setting (which
// mutes or unmutes every sound at once) and shows the on or off picture.
class SoundButton : public MyButton
{
public:
    static void Reflect(engine::Fields<SoundButton>& f)
    {
        f.Base<MyButton>()
            .Field("_targetImage", &SoundButton::_targetImage)
            .Field("_onImage", &SoundButton::_onImage)
            .Field("_offImage", &SoundButton::_offImage);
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
