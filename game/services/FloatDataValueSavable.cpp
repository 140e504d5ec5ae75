/*
 * Keeps a float in the preferences under a prefixed key.
 */
#include "game/services/FloatDataValueSavable.h"

#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

namespace Infrastructure {

void FloatDataValueSavable::Load()
{
    DataValueSavable::Load();
    SetValue(static_cast<float>(engine::Prefs::GetFloat(StoreKey(), 0.0f)));
}

void FloatDataValueSavable::Save()
{
    // Marking the value loaded first stops Value() from loading, which would replace a value just
    // assigned with the stored one.
    DataValueSavable::Save();
    engine::Prefs::SetFloat(StoreKey(), Value());
}

bool FloatDataValueSavable::HasSaving() const
{
    return engine::Prefs::HasKey(StoreKey());
}

std::string FloatDataValueSavable::StoreKey() const
{
    return Constants::SavableValuePrefix::FLOAT_DATA_VALUE + SaveKey();
}

} // namespace Infrastructure
