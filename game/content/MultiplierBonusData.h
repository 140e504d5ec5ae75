#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <glm/vec2.hpp>

namespace Gameplay {

class MultiplierBonusPanel;

// One range of the bonus panel: its factor and its bounds in the pointer's units (degrees or local x).
class MultiplierBonusData
{
public:
    template <class C> static void Reflect(engine::Fields<C>& f)
    {
        f.Field("_multiplyScoreValue", &MultiplierBonusData::_multiplyScoreValue)
            .Field("_minMaxOffset", &MultiplierBonusData::_minMaxOffset)
            .Field("_globalRange", &MultiplierBonusData::_globalRange)
            .Field("_multiplierBonusPanel", &MultiplierBonusData::_multiplierBonusPanel);
    }

    float MultiplyScoreValue() const { return _multiplyScoreValue; }
    void SetMultiplyScoreValue(float value) { _multiplyScoreValue = value; }
    // (min, max), both inclusive.
    glm::vec2 MinMaxOffset() const { return _minMaxOffset; }
    glm::vec2 GlobalRange() const { return _globalRange; }
    MultiplierBonusPanel* Panel() const { return _multiplierBonusPanel.Get(); }
    bool Contains(float position) const { return _minMaxOffset.x <= position && position <= _minMaxOffset.y; }

    // Design-time editing.
    // Takes the panel as owner and copies its sweep as the global range.
    void Init(MultiplierBonusPanel& panel);
    void ChangeOffset(glm::vec2 minMax) { _minMaxOffset = minMax; }
    void ChangeMinOffsetValue(float min) { _minMaxOffset.x = min; }
    void ChangeMaxOffsetValue(float max) { _minMaxOffset.y = max; }
    // Pulls the neighbours along after this range's bounds were edited.
    void Recalculate();

private:
    float _multiplyScoreValue = 0.0f;
    glm::vec2 _minMaxOffset{0.0f};
    glm::vec2 _globalRange{0.0f};
    engine::Ref<MultiplierBonusPanel> _multiplierBonusPanel;
};

} // namespace Gameplay
