/*
 * Passes each building call, together with this handle, to the current TweenEngine, which does the
 * actual adding. Each method returns a copy of the handle so that calls can be chained. With no
 * current engine the addition is dropped and the chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {

TweenEngine* Engine()
{
    return TweenEngine::Current();
}

} // namespace

Sequence Sequence::Append(Tween tween)
{
    if (TweenEngine* engine = Engine())
        engine->Add(*this, TweenEngine::Placement::Append, 0.0f, tween);
    return *this;
}

Sequence Sequence::Join(Tween tween)
{
    if (TweenEngine* engine = Engine())
        engine->Add(*this, TweenEngine::Placement::Join, 0.0f, tween);
    return *this;
}

Sequence Sequence::Insert(float time, Tween tween)
{
    if (TweenEngine* engine = Engine())
        engine->Add(*this, TweenEngine::Placement::Insert, time, tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds)
{
    if (TweenEngine* engine = Engine())
        engine->AddInterval(*this, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback)
{
    // The 0 is only a filler beside the true flag, which asks for an append; InsertCallback passes
    // a real time with false.
    if (TweenEngine* engine = Engine())
        engine->AddCallback(*this, 0.0f, true, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float time, TweenCallback callback)
{
    if (TweenEngine* engine = Engine())
        engine->AddCallback(*this, time, false, std::move(callback));
    return *this;
}

} // namespace engine
