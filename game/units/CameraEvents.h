#pragma once

#include "engine/core/Event.h"

namespace Unit {

// Camera news the units listen to. The level's camera controller raises these (it re-exports them under its own
// name), and the units, which cannot see the camera controller, subscribe here.
struct CameraEvents
{
    // Raised after the closing shot is enabled through the camera controller's EnableFinalCamera.
    static engine::StaticEvent<> OnFinalCameraEnabling;
};

} // namespace Unit
