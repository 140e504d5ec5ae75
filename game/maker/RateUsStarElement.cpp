/*
 * Forwards a pointer click as OnSelected and switches the star's lit object.
 */
#include "game/maker/RateUsStarElement.h"

#include "engine/core/GameObject.h"

namespace Brackenfly::Scripts::RateUsPopUp {

void RateUsStarElement::HandlePointerClick(const engine::PointerEventData&)
{
    OnSelected.Invoke(this);
}

void RateUsStarElement::Enable(bool value)
{
    // Recorded even without a star object, so IsLit still follows the last call.
    _enabled = value;
    if (star)
        star->SetActive(value);
}

} // namespace Brackenfly::Scripts::RateUsPopUp
