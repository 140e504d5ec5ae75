#pragma once

#include "engine/core/Event.h"
#include "game/panels/SkinCatalog.h"

#include <string>
#include <vector>

namespace UI {

// The skins the player owns and the one worn, kept as saved strings ("StringDataValue OwnedSkins", names one a
// line, and "StringDataValue WornSkin"). The starting skin is always owned.
class SkinWardrobe
{
public:
    static constexpr const char* OWNED_KEY = "OwnedSkins";
    static constexpr const char* WORN_KEY = "WornSkin";

    enum class BuyResult
    {
        Bought,
        AlreadyOwned,
        CannotAfford,
        Unknown,
    };

    // The worn skin changed: its name.
    static engine::StaticEvent<const std::string&> OnWornChanged;

    // Pays the price in Money and adds the skin to the owned ones. The owned list is written before the payment
    // commits the store, so one commit holds both; anything but Bought changes nothing.
    static BuyResult Buy(const SkinCatalog& catalog, const std::string& name);
    // Wears an owned skin and commits; false, changing nothing, for one not owned.
    static bool Wear(const SkinCatalog& catalog, const std::string& name);

    static bool IsOwned(const SkinCatalog& catalog, const std::string& name);
    // Owned names in catalog order; stored names the catalog no longer has are left out.
    static std::vector<std::string> Owned(const SkinCatalog& catalog);
    // The worn skin; a stored name the catalog lacks (or one not owned) reads as the starting skin, with a log
    // line.
    static const Skin& Worn(const SkinCatalog& catalog);
    static bool CanAfford(const Skin& skin);
};

} // namespace UI
