/*
 * Keeps a string value in the preferences store, running the base class's step before its own in
 * both Load and Save.
 */
#include "game/services/StringDataValueSavable.h"

#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

namespace Infrastructure {

void StringDataValueSavable::Load()
{
    DataValueSavable::Load();
    SetValue(std::string(engine::Prefs::GetString(StoreKey(), "")));
}

void StringDataValueSavable::Save()
{
    DataValueSavable::Save();
    engine::Prefs::SetString(StoreKey(), Value());
}

bool StringDataValueSavable::HasSaving() const
{
    return engine::Prefs::HasKey(StoreKey());
}

// Load, Save and HasSaving all take the key from here, so they address the same entry.
std::string StringDataValueSavable::StoreKey() const
{
    return Constants::SavableValuePrefix::STRING_DATA_VALUE + SaveKey();
}

} // namespace Infrastructure
