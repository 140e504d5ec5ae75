#pragma once

#include "game/panels/SettingSwitchButton.h"

namespace UI {

// The music switch of the settings drop-down, beside the sound switch: flips the saved music setting, which
// silences or brings back the music alone.
class MusicButton : public SettingSwitchButton
{
public:
    static void Reflect(engine::Fields<MusicButton>& f) { f.Base<SettingSwitchButton>(); }

protected:
    bool IsOn() const override;
    void SetOn(bool on) override;
    // The music coming back is its own sign.
    void SwitchedOn() override {}
};

} // namespace UI
