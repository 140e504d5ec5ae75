/*
 * Keeps a bool in the preferences as an integer under a prefixed key.
 */
#include "game/services/BoolDataValueSavable.h"

#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

namespace Infrastructure {

void BoolDataValueSavable::Load()
{
    // Marks the value loaded first: SetValue raises OnChangeValue, and a handler calling Value()
    // would otherwise start Load again.
    DataValueSavable::Load();
    SetValue(engine::Prefs::GetInt(StoreKey(), 0) == 1);
}

void BoolDataValueSavable::Save()
{
    DataValueSavable::Save();
    engine::Prefs::SetInt(StoreKey(), Value() ? 1 : 0);
}

bool BoolDataValueSavable::HasSaving() const
{
    return engine::Prefs::HasKey(StoreKey());
}

std::string BoolDataValueSavable::StoreKey() const
{
    return Constants::SavableValuePrefix::BOOL_DATA_VALUE + SaveKey();
}

} // namespace Infrastructure
