#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "game/content/MultiplierBonusData.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Gameplay {

enum class MoveType
{
    // Turns about the local z axis; positions in degrees, read in -180..180.
    LocalRotate = 0,
    // Slides along the local x axis.
    LocalMove = 1
};

} // namespace Gameplay

template <> struct engine::EnumNames<Gameplay::MoveType>
{
    static constexpr std::pair<const char*, Gameplay::MoveType> names[] = {
        {"LocalRotate", Gameplay::MoveType::LocalRotate}, {"LocalMove", Gameplay::MoveType::LocalMove}};
};

namespace Gameplay {

// A pointer sweeping back and forth over a row of ranges, each with a factor. The factor under the pointer is
// tracked every frame and reported as final when the pointer is stopped.
class MultiplierBonusPanel : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MultiplierBonusPanel>& f);

    // The pointer entered another range: its factor.
    engine::Event<float> OnChangeMultiplyValue;
    // The pointer was stopped: the factor of the last range entered (0 if none).
    engine::Event<float> OnGetFinalMultiplyValue;

    void Start() override;

    void StartMovePointer();
    // Final: the pointer stays where it is, the factor is reported once.
    void StopMovePointer();
    void CheckCurrentMultiply();

    // The pointer's position in its units.
    float PointerPosition() const;
    glm::vec2 MoveRangePointer() const { return _moveRangePointer; }
    float CurrentMultiplyValue() const { return _currentMultiplyValue; }
    // Index of the range under the pointer, -1 before any.
    int CurrentRangeIndex() const { return _currentRangeIndex; }
    std::vector<MultiplierBonusData>& Ranges() { return _multiplierBonusDatas; }

    // Design-time range layout; the game never runs these at play time.
    void RecalculateAllRanges();
    void InitRanges();
    // Splits the sweep into equal ranges, in list order.
    void AverageValues();
    // Keeps the neighbours of `range` contiguous after its bounds were edited.
    void RecalculateRanges(MultiplierBonusData& range);

private:
    engine::Routine CheckerChangeMultiply();
    int IndexOf(const MultiplierBonusData& range) const;

    // Seconds for one sweep from one end to the other.
    float _moveDuration = 1.0f;
    // A rotating pointer starts at the upper end.
    bool _isInverseMove = false;
    engine::AnimationCurve _moveCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    MoveType _moveType = MoveType::LocalRotate;
    // (min, max) of the sweep, degrees or local x.
    glm::vec2 _moveRangePointer{-60.0f, 60.0f};
    engine::Ref<engine::Transform> _pointer;
    std::vector<MultiplierBonusData> _multiplierBonusDatas;
    float _currentMultiplyValue = 0.0f;
    engine::Sequence _moveSequence;
    int _currentRangeIndex = -1;
    engine::Coroutine _checkerChangeMultiply;
    bool _stopped = false;
};

} // namespace Gameplay
