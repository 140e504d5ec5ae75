/*
 * Keeps a 32-bit integer in the preferences under a prefixed key.
 */
#include "game/services/IntDataValueSavable.h"

#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

namespace Infrastructure {

void IntDataValueSavable::Load()
{
    DataValueSavable::Load();
    SetValue(static_cast<int32_t>(engine::Prefs::GetInt(StoreKey(), 0)));
}

void IntDataValueSavable::Save()
{
    // Must come before Value(): with 5 assigned and nothing loaded yet, Value() would load the old
    // number and that would be saved instead of 5.
    DataValueSavable::Save();
    engine::Prefs::SetInt(StoreKey(), Value());
}

bool IntDataValueSavable::HasSaving() const
{
    return engine::Prefs::HasKey(StoreKey());
}

std::string IntDataValueSavable::StoreKey() const
{
    return Constants::SavableValuePrefix::INT_DATA_VALUE + SaveKey();
}

} // namespace Infrastructure
