#pragma once

namespace Infrastructure {

// How far the player has come through a level: CurrentValue between a minimum and a maximum.
struct LevelProgress
{
    LevelProgress() = default;
    LevelProgress(float currentValue, float minValue, float maxValue)
        : CurrentValue(currentValue), _minValue(minValue), _maxValue(maxValue)
    {
    }

    // 0 at the minimum, 1 at the maximum.
    float Progress() const { return (CurrentValue - _minValue) / (_maxValue - _minValue); }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }

    float CurrentValue = 0.0f;

private:
    float _minValue = 0.0f;
    float _maxValue = 0.0f;
};

} // namespace Infrastructure
