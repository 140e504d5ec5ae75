#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/widgets/MyButton.h"

namespace UI {

// A switch of the settings drop-down over one saved on/off setting: a press flips the setting, gives the kind's
// feedback when it has just been turned on, and shows the on or off picture.
class SettingSwitchButton : public MyButton
{
public:
    static void Reflect(engine::Fields<SettingSwitchButton>& f)
    {
        f.Base<MyButton>()
            .Field("_targetImage", &SettingSwitchButton::_targetImage)
            .Field("_onImage", &SettingSwitchButton::_onImage)
            .Field("_offImage", &SettingSwitchButton::_offImage);
    }

    void Start() override;
    void ClickButton() override;
    // Shows the picture of the stored setting.
    void ChangeImage();

protected:
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool on) = 0;
    // The sign that the setting has just come back on.
    virtual void SwitchedOn() = 0;

private:
    engine::Ref<engine::Image> _targetImage;
    engine::Sprite _onImage;
    engine::Sprite _offImage;
};

} // namespace UI
