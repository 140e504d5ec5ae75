/*
 * Wraps wardrobe purchases so that analytics hears of the successful ones only. The bot's
 * BuyAndWearFirstAffordable goes through the same Buy as the panel, so its purchases are reported
 * alike.
 */
#include "game/flow/SkinShop.h"

#include "game/maker/MyAnalyticsManager.h"
#include "game/maker/PublisherEvents.h"

namespace Infrastructure {

namespace {

constexpr const char* CURRENCY = "Money";

} // namespace

void SkinShop::Enter()
{
    Brackenfly::Scripts::Publishers::PublisherEvents::ShopEntered();
}

UI::SkinWardrobe::BuyResult SkinShop::Buy(const std::string& name)
{
    const UI::SkinCatalog& catalog = UI::SkinCatalog::Shipped();
    const UI::SkinWardrobe::BuyResult result = UI::SkinWardrobe::Buy(catalog, name);
    if (result != UI::SkinWardrobe::BuyResult::Bought)
        return result;
    // The dereference relies on Bought being returned only for a name in the catalogue.
    const UI::Skin& skin = *catalog.Find(name);
    Brackenfly::Scripts::Publishers::PublisherEvents::SkinTaken(skin.Name, skin.Price, CURRENCY, false, skin.Type);
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::SkinUnlockEvent(skin.Name, CURRENCY);
    return result;
}

std::optional<std::string> SkinShop::BuyAndWearFirstAffordable()
{
    const UI::SkinCatalog& catalog = UI::SkinCatalog::Shipped();
    for (const UI::Skin& skin : catalog.Skins()) {
        // The purchase itself is the test: a refused skin is passed over, and the first success
        // ends the loop, so at most one skin is bought.
        if (Buy(skin.Name) != UI::SkinWardrobe::BuyResult::Bought)
            continue;
        UI::SkinWardrobe::Wear(catalog, skin.Name);
        return skin.Name;
    }
    return std::nullopt;
}

} // namespace Infrastructure
