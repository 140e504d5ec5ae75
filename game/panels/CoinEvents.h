#pragma once

#include "engine/core/Event.h"

namespace engine {
class Transform;
}

namespace UI {

// Coin news the panels listen to. Coins raise it (the coin item re-exports it under its own name as
// OnCollectItem); the popups, which sit below the collectables, subscribe here.
struct CoinEvents
{
    // Raised for every coin collected anywhere: the collector's transform and the coin's money value.
    static engine::StaticEvent<engine::Transform&, float> OnCollectItem;
};

} // namespace UI
