/*
 * Turns calls on a tween handle into work on the record the current TweenEngine finds for it.
 * Setters and queries look the record up and use it directly, while kill, pause, play and restart
 * are handed to the engine. When no record is found, setters change nothing and queries give false
 * or 0, so a chain of calls still runs through.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>

namespace engine {

namespace {

// Null means either no current engine or no record for this handle, so callers must test the
// result.
TweenRecord* RecordOf(const Tween& tween)
{
    TweenEngine* engine = TweenEngine::Current();
    return engine ? engine->Find(tween) : nullptr;
}

// Timing options are fixed once a tween has started or belongs to a sequence.
bool TimingOpen(const TweenRecord& r)
{
    return !r.nested && !r.started;
}

} // namespace

bool Tween::IsActive() const
{
    return RecordOf(*this) != nullptr;
}

bool Tween::IsPlaying() const
{
    const TweenRecord* r = RecordOf(*this);
    return r && r->playing;
}

void Tween::Kill(bool complete)
{
    if (TweenEngine* engine = TweenEngine::Current())
        engine->Kill(*this, complete);
}

void Tween::Pause()
{
    if (TweenEngine* engine = TweenEngine::Current())
        engine->Pause(*this);
}

void Tween::Play()
{
    if (TweenEngine* engine = TweenEngine::Current())
        engine->Play(*this);
}

void Tween::Restart(bool includeDelay)
{
    if (TweenEngine* engine = TweenEngine::Current())
        engine->Restart(*this, includeDelay);
}

Tween Tween::SetEase(Ease ease)
{
    if (TweenRecord* r = RecordOf(*this)) {
        r->ease = ease;
        // The flag makes the latest SetEase call win; a curve set earlier stays stored but is
        // switched off.
        r->useCurve = false;
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve)
{
    if (TweenRecord* r = RecordOf(*this)) {
        r->curve = curve;
        r->useCurve = true;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds)
{
    // Stricter than the other timing checks: a tween that has advanced but not yet started refuses
    // a new delay too.
    if (TweenRecord* r = RecordOf(*this); r && TimingOpen(*r) && !r->advanced) {
        r->delay = std::max(0.0, TweenEngine::Seconds(seconds));
        r->delayDone = false;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType loopType)
{
    if (TweenRecord* r = RecordOf(*this); r && !r->nested) {
        // Any negative count is stored as -1 and zero becomes one: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = loopType;
    }
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased)
{
    if (TweenRecord* r = RecordOf(*this); r && TimingOpen(*r) && !r->isSequence)
        r->speedBased = speedBased;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime)
{
    if (TweenRecord* r = RecordOf(*this))
        r->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetTargetObject(Object* target)
{
    if (TweenRecord* r = RecordOf(*this)) {
        // The record keeps the target's liveness block, not the pointer itself; passing null drops
        // the link.
        if (target)
            r->targetLiveness = target->LivenessBlock();
        else
            r->targetLiveness.reset();
    }
    return *this;
}

Tween Tween::OnStart(TweenCallback callback)
{
    if (TweenRecord* r = RecordOf(*this))
        r->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(TweenCallback callback)
{
    if (TweenRecord* r = RecordOf(*this))
        r->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(TweenCallback callback)
{
    if (TweenRecord* r = RecordOf(*this))
        r->onComplete = std::move(callback);
    return *this;
}

float Tween::Duration() const
{
    const TweenRecord* r = RecordOf(*this);
    // A speed-based tween reports 0 until it has started, whatever its stored duration holds.
    return r && !(r->speedBased && !r->started) ? static_cast<float>(r->duration) : 0.0f;
}

float Tween::Elapsed() const
{
    const TweenRecord* r = RecordOf(*this);
    return r ? static_cast<float>(r->position) : 0.0f;
}

} // namespace engine
