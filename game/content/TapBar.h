#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Gameplay {

// The tapping contest of the finales. The bar starts at _defaultBarRatio, every tap adds _tapValue and every
// frame drains _loweringSpeed; full (1) wins, empty (0) loses. The tutorial hand taps at _tapPoint meanwhile.
class TapBar : public engine::Behaviour
{
public:
    static constexpr int HAND_TAP_COUNT = 50;

    static void Reflect(engine::Fields<TapBar>& f)
    {
        f.Field("_defaultBarRatio", &TapBar::_defaultBarRatio)
            .Field("_tapValue", &TapBar::_tapValue)
            .Field("_loweringSpeed", &TapBar::_loweringSpeed)
            .Field("_tapPoint", &TapBar::_tapPoint);
    }

    engine::Event<> OnStartTapEvent;
    // After every change of the bar value: each tap and each frame's drain.
    engine::Event<> OnBarValueChangedEvent;
    engine::Event<> OnTappingSuccessfulEvent;
    engine::Event<> OnTappingFailEvent;

    void Awake() override;
    // A contest cut short by the level going away also stops the hand.
    void OnDestroy() override;
    // Counts at most one press a frame, before the routine's step of the same frame.
    void Update() override;

    // Starts a contest from _defaultBarRatio; a contest still running is dropped. Callers subscribe to the
    // result events right after this returns: the routine's first step runs inside this call and never decides.
    void StartTap();

    // Not clamped: a tap may carry it above 1.
    float CurrentBarValue() const { return _currentBarValue; }
    bool IsStartTapping() const { return _isStartTapping; }
    float DefaultBarRatio() const { return _defaultBarRatio; }
    float TapValue() const { return _tapValue; }
    float LoweringSpeed() const { return _loweringSpeed; }

private:
    engine::Routine TappingRoutine();
    bool IsUndecided() const { return _currentBarValue > 0.0f && _currentBarValue < 1.0f; }

    float _defaultBarRatio = 0.2f;
    float _tapValue = 0.15f;
    // Per frame, not per second.
    float _loweringSpeed = 0.001f;
    engine::Ref<engine::Transform> _tapPoint;
    bool _isStartTapping = false;
    float _currentBarValue = 0.0f;
    engine::Coroutine _tappingRoutine;
};

} // namespace Gameplay
