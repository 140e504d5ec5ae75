#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Label.h"

#include <string>

namespace Gameplay {

class MoneyMultiplayer;

// The label of a multiplier zone: "X2", "X1.5".
class NumberTextMultiplayer : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<NumberTextMultiplayer>& f)
    {
        f.Field("_multiplayer", &NumberTextMultiplayer::_multiplayer);
    }

    // "X{0}" with the factor in the shortest general form.
    static std::string FactorText(float factor);

    // Writes the zone's factor into the label on this object.
    void Awake() override;

private:
    engine::Ref<MoneyMultiplayer> _multiplayer;
    engine::Ref<engine::Label> _tmpText;
};

} // namespace Gameplay
