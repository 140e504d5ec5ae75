#pragma once

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks, itself a tween (it can loop, be delayed, eased, nested).
// It runs in linear time unless given an ease. The tweens put into it belong to it: the engine no longer
// advances them on their own, killing the sequence kills them, and their options are fixed from then on.
// A sequence is built before it first advances; later additions are refused with a warning.
// Made by Tweens::NewSequence().
class Sequence : public Tween
{
public:
    Sequence() = default;

    // Adds the tween at the end of the sequence.
    Sequence Append(Tween tween);
    // Adds the tween at the start time of the last appended one.
    Sequence Join(Tween tween);
    // Adds the tween at a time from the start of the sequence.
    Sequence Insert(float time, Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(TweenCallback callback);
    Sequence InsertCallback(float time, TweenCallback callback);

    Sequence SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence SetEase(const AnimationCurve& curve) { return Chain(Tween::SetEase(curve)); }
    Sequence SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence SetLoops(int loops, LoopType loopType = LoopType::Restart)
    {
        return Chain(Tween::SetLoops(loops, loopType));
    }
    Sequence SetUpdate(bool unscaledTime) { return Chain(Tween::SetUpdate(unscaledTime)); }
    template <class T> Sequence SetTarget(T& target) { return Chain(Tween::SetTarget(target)); }
    Sequence OnStart(TweenCallback callback) { return Chain(Tween::OnStart(std::move(callback))); }
    Sequence OnUpdate(TweenCallback callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Sequence OnComplete(TweenCallback callback) { return Chain(Tween::OnComplete(std::move(callback))); }

private:
    friend class TweenEngine;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
    Sequence Chain(Tween) const { return *this; }
};

} // namespace engine
