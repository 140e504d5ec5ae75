#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Brackenfly::Scripts::RateUsPopUp {

// One star of the rate-us prompt: a click selects it; the prompt lights the stars up to it.
class RateUsStarElement : public engine::Behaviour, public engine::IPointerClickHandler
{
public:
    static void Reflect(engine::Fields<RateUsStarElement>& f)
    {
        f.Field("star", &RateUsStarElement::star).Field("_enabled", &RateUsStarElement::_enabled);
    }

    engine::Event<RateUsStarElement*> OnSelected;

    void HandlePointerClick(const engine::PointerEventData& data) override;
    // Lights or unlights the star (its lit image on or off).
    void Enable(bool value);
    bool IsLit() const { return _enabled; }

    engine::Ref<engine::GameObject> star;

private:
    bool _enabled = false;
};

} // namespace Brackenfly::Scripts::RateUsPopUp
