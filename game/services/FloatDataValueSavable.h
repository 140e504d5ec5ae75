/*
 * Plugs float storage into StoredDataValueSavable, which calls the format's static functions from
 * Load and Save with the finished store key.
 */
#pragma once

#include "game/services/Constants.h"
#include "game/services/DataValueSavable.h"

namespace Infrastructure {

struct FloatStoreFormat
{
    static constexpr const char* PREFIX = Constants::SavableValuePrefix::FLOAT_DATA_VALUE;
    // A missing key and a stored 0 read alike; HasSaving tells them apart.
    static float Read(const std::string& key) { return engine::Prefs::GetFloat(key, 0.0f); }
    static void Write(const std::string& key, float value) { engine::Prefs::SetFloat(key, value); }
};

// Stored as a float under "FloatDataValue " + key; 0 when missing.
class FloatDataValueSavable : public StoredDataValueSavable<float, FloatStoreFormat>
{
public:
    using StoredDataValueSavable::StoredDataValueSavable;
};

} // namespace Infrastructure
