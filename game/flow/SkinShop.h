#pragma once

#include "game/panels/SkinWardrobe.h"

#include <optional>
#include <string>

namespace Infrastructure {

// The shop's deals with the wardrobe, reported to analytics: entering sends "shop_entered"; a bought skin sends
// "skin_taken" and a SkinUnlock design event.
class SkinShop
{
public:
    static void Enter();
    static UI::SkinWardrobe::BuyResult Buy(const std::string& name);
    // Buys and wears the first skin in shop order not owned yet that the balance pays for: the bot's choice. The
    // name bought, or nothing when none can be bought now.
    static std::optional<std::string> BuyAndWearFirstAffordable();
};

} // namespace Infrastructure
