/*
 * Plugs 32-bit integer storage into StoredDataValueSavable, which takes the format as a template
 * argument and calls it from Load and Save.
 */
#pragma once

#include "game/services/Constants.h"
#include "game/services/DataValueSavable.h"

#include <cstdint>

namespace Infrastructure {

struct IntStoreFormat
{
    static constexpr const char* PREFIX = Constants::SavableValuePrefix::INT_DATA_VALUE;
    // Write takes only 32-bit values, so the cast gives back unchanged what it stored.
    static int32_t Read(const std::string& key) { return static_cast<int32_t>(engine::Prefs::GetInt(key, 0)); }
    static void Write(const std::string& key, int32_t value) { engine::Prefs::SetInt(key, value); }
};

// Stored as an integer under "IntDataValue " + key; 0 when missing.
class IntDataValueSavable : public StoredDataValueSavable<int32_t, IntStoreFormat>
{
public:
    using StoredDataValueSavable::StoredDataValueSavable;
};

} // namespace Infrastructure
