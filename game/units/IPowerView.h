#pragma once

namespace Unit {

// What the player needs of the power label above it: hidden until the run starts, then shown.
// The power view of the interface panels implements it.
class IPowerView
{
public:
    virtual ~IPowerView() = default;
    virtual void Hide0PowerView() = 0;
    virtual void ShowPowerView() = 0;
};

} // namespace Unit
