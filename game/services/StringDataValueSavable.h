/*
 * Provides a saved string value: the format struct supplies the key prefix and the typed store
 * calls, and the class passes it to StoredDataValueSavable and inherits its constructors.
 */
#pragma once

#include "game/services/Constants.h"
#include "game/services/DataValueSavable.h"

#include <string>

namespace Infrastructure {

// Has static members only, because it is passed as a template argument and no object of it is
// needed.
struct StringStoreFormat
{
    static constexpr const char* PREFIX = Constants::SavableValuePrefix::STRING_DATA_VALUE;
    static std::string Read(const std::string& key) { return engine::Prefs::GetString(key, ""); }
    static void Write(const std::string& key, const std::string& value) { engine::Prefs::SetString(key, value); }
};

// Stored as a string under "StringDataValue " + key; empty when missing.
class StringDataValueSavable : public StoredDataValueSavable<std::string, StringStoreFormat>
{
public:
    using StoredDataValueSavable::StoredDataValueSavable;
};

} // namespace Infrastructure
