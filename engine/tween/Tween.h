#pragma once

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenCallback.h"

#include <cstdint>
#include <functional>

namespace engine {

// Restart: every loop runs from the start value to the end value. Yoyo: every other loop plays backwards.
enum class LoopType
{
    Restart,
    Yoyo
};

template <> struct EnumNames<LoopType>
{
    static constexpr std::pair<const char*, LoopType> names[] = {{"Restart", LoopType::Restart},
                                                                 {"Yoyo", LoopType::Yoyo}};
};

// A handle to a running tween or sequence: a small value that reads as inactive once the tween is killed or
// completed (or its target destroyed). Options return the handle so they chain; they do nothing on an
// inactive handle. Made by the factories of Tweens; advanced by the TweenEngine in frame step 5.
class Tween
{
public:
    Tween() = default;

    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Stops the tween where it is; with `complete` it first jumps to its end and runs OnComplete.
    // Endless loops complete at the end of the current loop.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Back to the start values and playing again; with includeDelay the delay is waited out again.
    void Restart(bool includeDelay = true);

    Tween SetEase(Ease ease);
    Tween SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts; start values are read when it ends.
    Tween SetDelay(float seconds);
    // Number of loops, -1 for endless (0 counts as 1).
    Tween SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // The duration passed to the factory is a speed (units, or degrees, per second); the duration becomes
    // the distance between the start and end values, measured when the tween starts.
    Tween SetSpeedBased(bool speedBased = true);
    // true: advances with unscaled time, ignoring the time scale.
    Tween SetUpdate(bool unscaledTime);
    // The object Tweens::Kill and Tweens::IsTweening know this tween by; its destruction kills the tween.
    template <class T> Tween SetTarget(T& target) { return SetTargetObject(detail::AsObject(&target)); }
    // After the delay, once the start values are read.
    Tween OnStart(TweenCallback callback);
    // After every step that changed the value.
    Tween OnUpdate(TweenCallback callback);
    // Once, when the last loop ends. Never runs for a killed tween (unless killed with complete).
    Tween OnComplete(TweenCallback callback);

    // Seconds of one loop (for a speed-based tween, known once it has started).
    float Duration() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenEngine;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    Tween SetTargetObject(Object* target);

    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace engine
