/*
 * Defines the storage for the static event declared in CoinEvents.
 */
#include "game/panels/CoinEvents.h"

namespace UI {

engine::StaticEvent<engine::Transform&, float> CoinEvents::OnCollectItem;

} // namespace UI
