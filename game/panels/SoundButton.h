#pragma once

#include "game/panels/SettingSwitchButton.h"

namespace UI {

// The sound switch of the settings drop-down, beside the vibration switch: flips the saved sound setting (which
// mutes or unmutes every sound at once) and ticks when the sound is back.
class SoundButton : public SettingSwitchButton
{
public:
    static void Reflect(engine::Fields<SoundButton>& f) { f.Base<SettingSwitchButton>(); }

protected:
    bool IsOn() const override;
    void SetOn(bool on) override;
    void SwitchedOn() override;
};

} // namespace UI
