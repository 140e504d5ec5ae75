/*
 * Stores an integer pair as two preference entries and reads them lazily through Value.
 */
#include "game/services/Vector2IntDataValueSavable.h"

#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

#include <cstdint>

namespace Infrastructure {

Vector2IntDataValueSavable::Vector2IntDataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}

glm::ivec2 Vector2IntDataValueSavable::Value()
{
    if (!_isLoaded)
        Load();
    return _value;
}

void Vector2IntDataValueSavable::Load()
{
    // Set even when the keys are missing, so later Value calls do not go back to the store.
    _isLoaded = true;
    // Each half falls back to 0 by itself: with only x stored as 7, the pair loads as (7, 0).
    _value.x = static_cast<int32_t>(engine::Prefs::GetInt(XKey(), 0));
    _value.y = static_cast<int32_t>(engine::Prefs::GetInt(YKey(), 0));
}

void Vector2IntDataValueSavable::Save()
{
    engine::Prefs::SetInt(XKey(), _value.x);
    engine::Prefs::SetInt(YKey(), _value.y);
}

bool Vector2IntDataValueSavable::HasSaving() const
{
    // Half a pair does not count as a saving, although Load would still read the half that exists.
    return engine::Prefs::HasKey(XKey()) && engine::Prefs::HasKey(YKey());
}

std::string Vector2IntDataValueSavable::XKey() const
{
    return Constants::SavableValuePrefix::VECTOR2_INT_X_DATA_VALUE + _saveKey;
}

std::string Vector2IntDataValueSavable::YKey() const
{
    return Constants::SavableValuePrefix::VECTOR2_INT_Y_DATA_VALUE + _saveKey;
}

} // namespace Infrastructure
