#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace Infrastructure {

// A pair of integers under two keys: x under "Vector2IntXDataValue " + key, y under "Vector2IntYDataValue " + key.
// Loaded on first read; assignments only change memory and announce nothing.
class Vector2IntDataValueSavable
{
public:
    explicit Vector2IntDataValueSavable(std::string saveKey);

    glm::ivec2 Value();
    void SetValue(glm::ivec2 value) { _value = value; }

    void Load();
    // Writes the value in memory as it is; does not mark it loaded.
    void Save();
    // Both keys exist.
    bool HasSaving() const;

private:
    std::string XKey() const;
    std::string YKey() const;

    glm::ivec2 _value{0, 0};
    bool _isLoaded = false;
    std::string _saveKey;
};

} // namespace Infrastructure
