/*
 * Records which skins are owned and which is worn, and reads both back against the catalog the
 * caller passes in. Nothing is cached: each query parses the saved strings again, and ownership is
 * the stored names filtered through the catalog. Buy checks, writes the new list and then pays;
 * Wear checks ownership, saves and then announces the name.
 */
#include "game/panels/SkinWardrobe.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Prefs.h"
#include "game/panels/ResourceHandler.h"
#include "game/services/StringDataValueSavable.h"

#include <algorithm>
#include <sstream>

namespace UI {

engine::StaticEvent<const std::string&> SkinWardrobe::OnWornChanged;

namespace {

using Saved = Infrastructure::StringDataValueSavable;

// The bad worn name last warned about: every frame that dresses the rig reads the worn skin, and one line says it.
std::string warnedWorn;
// After a static reset the same bad name is warned about again.
const int RESET_WARNED = engine::StaticState::Register([] { warnedWorn.clear(); });

std::vector<std::string> StoredOwned()
{
    Saved owned(SkinWardrobe::OWNED_KEY);
    std::vector<std::string> names;
    std::istringstream lines(owned.Value());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// Ends each name with a newline, the form StoredOwned splits: names A and B become two lines, and
// empty lines are skipped on reading.
void StoreOwned(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    Saved owned(SkinWardrobe::OWNED_KEY);
    owned.SetValue(text);
    owned.Save();
}

} // namespace

SkinWardrobe::BuyResult SkinWardrobe::Buy(const SkinCatalog& catalog, const std::string& name)
{
    const Skin* skin = catalog.Find(name);
    if (!skin)
        return BuyResult::Unknown;
    // Tested before the price, so an owned skin reports AlreadyOwned even when money is short.
    if (IsOwned(catalog, name))
        return BuyResult::AlreadyOwned;
    if (!CanAfford(*skin))
        return BuyResult::CannotAfford;
    // Taken from the raw stored list, not from Owned(), so names this catalog lacks survive a
    // purchase.
    const std::vector<std::string> before = StoredOwned();
    std::vector<std::string> after = before;
    after.push_back(name);
    StoreOwned(after);
    // The payment commits the store, the new owned list with it.
    if (ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, skin->Price, true))
        return BuyResult::Bought;
    // The payment was refused despite the earlier check, so the previous list is written back.
    StoreOwned(before);
    return BuyResult::CannotAfford;
}

bool SkinWardrobe::Wear(const SkinCatalog& catalog, const std::string& name)
{
    if (!IsOwned(catalog, name))
        return false;
    Saved worn(WORN_KEY);
    worn.SetValue(name);
    worn.Save();
    engine::Prefs::Save();
    // Raised after the save, so a listener that calls Worn already gets the new skin.
    OnWornChanged.Invoke(name);
    return true;
}

bool SkinWardrobe::IsOwned(const SkinCatalog& catalog, const std::string& name)
{
    const std::vector<std::string> owned = Owned(catalog);
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

std::vector<std::string> SkinWardrobe::Owned(const SkinCatalog& catalog)
{
    const std::vector<std::string> stored = StoredOwned();
    std::vector<std::string> owned;
    // Walking the catalog, not the stored list, gives shop order and lists a name once even if it
    // was stored twice.
    for (const Skin& skin : catalog.Skins())
        if (&skin == &catalog.Start() || std::find(stored.begin(), stored.end(), skin.Name) != stored.end())
            owned.push_back(skin.Name);
    return owned;
}

const Skin& SkinWardrobe::Worn(const SkinCatalog& catalog)
{
    const std::string stored = Saved(WORN_KEY).Value();
    if (stored.empty())
        return catalog.Start();
    const Skin* skin = catalog.Find(stored);
    if (!skin || !IsOwned(catalog, stored)) {
        (void)RESET_WARNED;
        // Only the latest bad name is remembered: A, A, B, A logs three warnings, since B replaces
        // A.
        if (stored == warnedWorn)
            return catalog.Start();
        warnedWorn = stored;
        engine::Log::Warning("Skins: the worn skin \"{}\" is not on sale or not owned; wearing \"{}\"",
                             engine::Log::Printable(stored), catalog.Start().Name);
        return catalog.Start();
    }
    return *skin;
}

bool SkinWardrobe::CanAfford(const Skin& skin)
{
    return ResourceHandler::GetResourceCount(Enums::ResourceType::Money) >= skin.Price;
}

} // namespace UI
