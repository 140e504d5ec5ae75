#pragma once

#include "game/services/MyHapticTypes.h"

namespace Infrastructure {

// Asks for a haptic pulse. The requests of one frame are gathered and at most one pulse plays after the frame.
class MyVibration
{
public:
    MyVibration() = delete;

    // Dropped while the player's vibration switch is off (the handler is then not even made).
    static void Haptic(MyHapticTypes hapticType);
};

} // namespace Infrastructure
