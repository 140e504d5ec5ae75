#pragma once

#include "game/panels/SettingSwitchButton.h"

namespace UI {

// The vibration switch of the settings drop-down: flips the saved vibration setting and pulses once when vibration
// has just been turned on.
class VibroButton : public SettingSwitchButton
{
public:
    static void Reflect(engine::Fields<VibroButton>& f) { f.Base<SettingSwitchButton>(); }

protected:
    bool IsOn() const override;
    void SetOn(bool on) override;
    void SwitchedOn() override;
};

} // namespace UI
