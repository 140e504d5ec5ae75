#pragma once

#include "game/services/Constants.h"
#include "game/services/DataValueSavable.h"

namespace Infrastructure {

struct BoolStoreFormat
{
    static constexpr const char* PREFIX = Constants::SavableValuePrefix::BOOL_DATA_VALUE;
    static bool Read(const std::string& key) { return engine::Prefs::GetInt(key, 0) == 1; }
    static void Write(const std::string& key, bool value) { engine::Prefs::SetInt(key, value ? 1 : 0); }
};

// Stored as integer 1 or 0 under "BoolDataValue " + key; only an exact 1 reads as true.
class BoolDataValueSavable : public StoredDataValueSavable<bool, BoolStoreFormat>
{
public:
    using StoredDataValueSavable::StoredDataValueSavable;
};

} // namespace Infrastructure
